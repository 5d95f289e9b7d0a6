/*
 * Runs small expression programs and compares their values or error messages. Parts separated by
 * commas are evaluated in turn and the last one gives the result, while variables stay in the
 * parser between evaluations.
 */
#include <set>

#include <gtest/gtest.h>

#include "logic/core/Parser.h"

TEST(Parser, Evaluates) {
    // Comparisons chain from the left: 3 > 2 is 1, and 1 > 1 is 0. A new variable starts at 0, so
    // the "a" row goes through 2, 12, 10 and 2. The right side of "||" runs even when the left one
    // decides, which is how "b" becomes 4.
    const std::pair<const char*, double> cases[] = {
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"2-3-4", -5},
        {"8/2/2", 2},
        {"-(2+3)", -5},
        {"3 -5", -2},
        {"2 - -3", 5},
        {"+3", 3},
        {".5e1", 5},
        {"!0", 1},
        {"!5", 0},
        {"0 || 1 && 0", 0},
        {"3 > 2 > 1", 0},
        {"2 <= 2 != 0", 1},
        {"x = 5, x * 2", 10},
        {"a += 2, a *= 6, a -= 2, a /= 5", 2},
        {"1 || (b = 4), b", 4},
        {"cos(pi)", -1},
        {"log(e)", 1},
        {"abs(-2.5)", 2.5},
        {"int(-2.7)", -2},
        {"if(0, 1, max(3, 4))", 4},
        {"mod(7, 3)", 1},
        {"roll(3, 1)", 3},
        {"rand(0)", 0},
        {"percent(100)", 1},
        {"percent(1)", 0},
        {"int(1e300)", 2147483647},
        {"int(sqrt(-1))", 0},
    };
    for (const auto& [program, value] : cases) {
        EXPECT_DOUBLE_EQ(Parser(program).Evaluate(), value) << program;
    }
}

TEST(Parser, SaysWhatIsWrong) {
    // A plus sign is accepted only directly before a number, so "+ 3" fails while "+3" does not.
    // The rows of 100000 characters must meet the nesting limit before recursion exhausts the
    // stack.
    const std::pair<std::string, std::string> cases[] = {
        {"", "Unexpected token: <end of expression>"},
        {"+ 3", "Unexpected token: +"},
        {"2e", "Bad numeric literal: 2e"},
        {"1.2.3", "Bad numeric literal: 1.2.3"},
        {"1 = 2", "Unexpected text at end of expression: = 2"},
        {"1 & 2", "Unexpected character: &"},
        {"\xFF", "Unexpected character: \xFF"},
        {"\x01", "Unexpected character (decimal 1)"},
        {"(1", "')' expected."},
        {"abs(1, 2)", "')' expected."},
        {"min(1)", "',' expected."},
        {"pi(1)", "Function 'pi' not implemented."},
        {"1/0", "Divide by zero"},
        {"mod(7, 0)", "Divide by zero in mod"},
        {"roll(2e9, 6)", "Too many dice in roll"},
        {std::string(100000, '('), "Expression is nested too deeply."},
        {std::string(100000, '!'), "Expression is nested too deeply."},
    };
    for (const auto& [program, message] : cases) {
        try {
            Parser(program).Evaluate();
            ADD_FAILURE() << "no error for " << message;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(Parser, KeepsVariablesAcrossEvaluationsAndErrors) {
    Parser parser("x = 6, x /= 0");
    EXPECT_THROW(parser.Evaluate(), std::runtime_error);
    // The failed division leaves the 6 assigned before it.
    EXPECT_EQ(parser.Evaluate("x"), 6);
}

TEST(Parser, RollsEveryFaceAndNoOther) {
    std::set<double> faces;
    // With 500 even rolls, the chance that one of three faces stays out is far too small to
    // matter.
    for (int i = 0; i < 500; ++i) {
        faces.insert(Parser("roll(1, 3)").Evaluate());
    }
    EXPECT_EQ(faces, (std::set<double>{1, 2, 3}));
}
