#!/usr/bin/env python3
"""Fails when a file of src/ includes a later layer, or names a project header by anything but its path from src/.

The bottom of logic/ is layered too: core/ includes nothing else of logic/, and platform/ and content/ include only
core/ and ports/ of it. What they need of the player's state reaches them through a port."""
import re
import sys
from pathlib import Path

LAYERS = ["engine", "logic", "ui", "screens", "app", "desktop"]
SOURCES = Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')
# The parts of logic/ that each inner layer may include besides itself.
INNER = {"core": (), "platform": ("core", "ports"), "content": ("core", "ports")}


def inner_fault(name, header):
    """The breach of an inner layer of logic/, if `name` lies in one and `header` is another part of logic/."""
    if len(name.parts) < 3 or name.parts[0] != "logic" or name.parts[1] not in INNER:
        return None
    parts = header.split("/")
    if len(parts) < 3 or parts[0] != "logic" or parts[1] == name.parts[1] or parts[1] in INNER[name.parts[1]]:
        return None
    allowed = " and ".join(f"logic/{part}/" for part in INNER[name.parts[1]])
    return f"logic/{name.parts[1]}/ must not depend on logic/{parts[1]}/" + (f" (only on {allowed})" if allowed else "")


def fault(layer, quoted, header):
    top = header.split("/")[0]
    if header.endswith(".pb.h"):
        return "the engine knows nothing of the game's messages" if layer == "engine" else None
    if ".." in header or (quoted and top not in LAYERS):
        return "project headers are named by their path from src/"
    if top in LAYERS and LAYERS.index(top) > LAYERS.index(layer):
        return f"{layer} must not depend on {top}"
    return None


def faults():
    for file in sorted(path for path in SOURCES.rglob("*") if path.suffix in (".h", ".cpp", ".inc")):
        name = file.relative_to(SOURCES)
        if name.parts[0] not in LAYERS:
            yield f"src/{name}: lies in no layer"
            continue
        for number, line in enumerate(file.read_text().splitlines(), 1):
            include = INCLUDE.match(line)
            if include and (
                reason := fault(name.parts[0], include[1] == '"', include[2]) or inner_fault(name, include[2])
            ):
                yield f"src/{name}:{number}: {include[2]}: {reason}"


if __name__ == "__main__":
    sys.exit("\n".join(faults()) or 0)
