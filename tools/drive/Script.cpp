/*
 * Reads a script line by line, splits each line into a command word and the rest, and turns it
 * into a call on the driver. The rest is also tried as a list of numbers, whose count helps to
 * choose the call. A `Failure` ends the script and is thrown on with the line it came from.
 */
#include "drive/Script.h"

#include <iterator>
#include <sstream>
#include <vector>

#include "drive/Driver.h"

namespace drive {
namespace {

/// Empty unless the text is nothing but numbers.
std::vector<float> numbersIn(const std::string& text) {
    // Reading stops at the end or at the first word that is no number, and only the end sets eof:
    // "10 20" gives two numbers, "10 x" gives none.
    std::istringstream stream(text);
    const std::vector<float> numbers(std::istream_iterator<float>(stream), {});
    return stream.eof() ? numbers : std::vector<float>();
}

void run(Driver& driver, const std::string& command, const std::string& argument, std::ostream& out) {
    const std::vector<float> numbers = numbersIn(argument);
    if (command == "wait") {
        driver.wait(argument, 60, Place::none());
    } else if (command == "tap" && numbers.size() == 2) {
        driver.tap({numbers[0], numbers[1]});
    } else if (command == "tap") {
        // Anything but exactly two numbers is taken as a name, so "tap 7" passes on the name "7".
        driver.tap(argument);
    } else if (command == "drag" && numbers.size() == 4) {
        driver.drag({numbers[0], numbers[1]}, {numbers[2], numbers[3]});
    } else if (command == "pinch" && numbers.size() == 3) {
        driver.pinch({numbers[0], numbers[1]}, numbers[2]);
    } else if (command == "type") {
        driver.type(argument);
    } else if (command == "back") {
        driver.back();
    } else if (command == "advance" && numbers.size() == 1) {
        driver.advance(numbers[0]);
    } else if (command == "dump") {
        out << driver.dump();
    } else if (command == "shot") {
        driver.shot(argument);
    } else {
        throw Failure("unknown command or wrong arguments");
    }
}

}  // namespace

void runScript(Driver& driver, std::istream& script, std::ostream& out) {
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        ++number;
        std::istringstream words(line);
        std::string command, argument;
        // `std::ws` drops the blanks before the argument; those inside it stay, as `type` needs.
        std::getline(words >> command >> std::ws, argument);
        try {
            if (!command.empty() && !command.starts_with('#')) {
                run(driver, command, argument, out);
            }
        } catch (const Failure& failure) {
            throw Failure("line " + std::to_string(number) + " (" + line + "): " + failure.what());
        }
    }
}

}  // namespace drive
