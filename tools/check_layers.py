#!/usr/bin/env python3
"""Fails when a file of src/ includes a later layer, or names a project header by anything but its path from src/."""
import re
import sys
from pathlib import Path

LAYERS = ["engine", "logic", "ui", "screens", "app", "desktop"]
SOURCES = Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'\s*#\s*include\s*(["<])([^">]+)')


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
            if include and (reason := fault(name.parts[0], include[1] == '"', include[2])):
                yield f"src/{name}:{number}: {include[2]}: {reason}"


if __name__ == "__main__":
    sys.exit("\n".join(faults()) or 0)
