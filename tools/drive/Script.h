#pragma once

#include <iosfwd>

namespace drive {

class Driver;

/// Runs one command a line; blank lines and those that begin with "#" are skipped. `dump` writes to `out`.
/// Throws `Failure` with the number of the first line that fails.
///
///     wait NAME | tap NAME | tap X Y | drag X Y X Y | pinch X Y FACTOR | type TEXT | back | advance SECONDS | dump |
///     shot FILE.png
void runScript(Driver& driver, std::istream& script, std::ostream& out);

}  // namespace drive
