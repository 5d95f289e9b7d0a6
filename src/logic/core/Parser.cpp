/*
 * Parses and computes an expression in one pass by recursive descent, with no tree in between.
 * Evaluate enters at CommaList, and each level calls the one that binds tighter, down to Primary,
 * which reads an operand. Every level returns with the token after its operand already in token_,
 * and its caller looks there to decide whether to go on. Values are doubles throughout, and truth
 * is 1 or 0. Errors leave through fail; variables assigned before one keep their new values.
 */
#include "logic/core/Parser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <numbers>
#include <stdexcept>
#include <string_view>

#include "engine/base/Random.h"
#include "logic/core/Numbers.h"
#include "logic/core/StringUtils.h"

namespace {

using StringUtil::isCharacter;
using StringUtil::isNumber;

// Expressions come with downloaded data; these keep a bad one from exhausting the stack or stalling the game.
constexpr int kMaxDepth = 200;
constexpr int kMaxDice = 10'000;

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

// A bound of 0 or less gives 0, so dice without sides count 1 each: roll(3, 0) is 3.
int randomBelow(int bound) {
    return bound > 0 ? engine::Random::integer(0, bound - 1) : 0;
}

bool chance(int percent) {
    return percent >= 100 || (percent > 0 && randomBelow(100) > 100 - percent);
}

double roll(int dice, int sides) {
    // A count such as 1e12 arrives saturated at the largest int and is refused here. A negative
    // count passes and sums to 0.
    if (dice > kMaxDice) {
        fail("Too many dice in roll");
    }
    double sum = 0;
    for (int i = 0; i < dice; ++i) {
        sum += randomBelow(sides) + 1;
    }
    return sum;
}

double divide(double dividend, double divisor) {
    if (divisor == 0) {
        fail("Divide by zero");
    }
    return dividend / divisor;
}

// The result takes the sign of the dividend: mod(-7, 3) is -1.
double modulo(double dividend, double divisor) {
    if (divisor == 0) {
        fail("Divide by zero in mod");
    }
    return std::fmod(dividend, divisor);
}

using Arguments = std::array<double, 3>;

// A row for callFunction. The arity must lie between 1 and 3: the loop there checks the closing
// parenthesis along with the last argument, and Arguments has room for three.
struct Function {
    std::string_view name;
    size_t arity;
    double (*call)(Arguments);
};

// All arguments are worked out before the call, so "if" only picks between two finished values:
// if(1, a = 2, a = 3) returns 2 but leaves a at 3.
constexpr Function kFunctions[] = {
    {"abs", 1, [](Arguments a) { return std::abs(a[0]); }},
    {"acos", 1, [](Arguments a) { return std::acos(a[0]); }},
    {"asin", 1, [](Arguments a) { return std::asin(a[0]); }},
    {"atan", 1, [](Arguments a) { return std::atan(a[0]); }},
    {"atanh", 1, [](Arguments a) { return std::atanh(a[0]); }},
    {"ceil", 1, [](Arguments a) { return std::ceil(a[0]); }},
    {"cos", 1, [](Arguments a) { return std::cos(a[0]); }},
    {"cosh", 1, [](Arguments a) { return std::cosh(a[0]); }},
    {"exp", 1, [](Arguments a) { return std::exp(a[0]); }},
    {"floor", 1, [](Arguments a) { return std::floor(a[0]); }},
    {"log", 1, [](Arguments a) { return std::log(a[0]); }},
    {"log10", 1, [](Arguments a) { return std::log10(a[0]); }},
    {"sin", 1, [](Arguments a) { return std::sin(a[0]); }},
    {"sinh", 1, [](Arguments a) { return std::sinh(a[0]); }},
    {"sqrt", 1, [](Arguments a) { return std::sqrt(a[0]); }},
    {"tan", 1, [](Arguments a) { return std::tan(a[0]); }},
    {"tanh", 1, [](Arguments a) { return std::tanh(a[0]); }},
    {"int", 1, [](Arguments a) -> double { return truncatedTo<int>(a[0]); }},
    {"rand", 1, [](Arguments a) -> double { return randomBelow(truncatedTo<int>(a[0])); }},
    {"percent", 1, [](Arguments a) -> double { return chance(truncatedTo<int>(a[0])); }},
    {"min", 2, [](Arguments a) { return a[0] < a[1] ? a[0] : a[1]; }},
    {"max", 2, [](Arguments a) { return a[0] > a[1] ? a[0] : a[1]; }},
    {"mod", 2, [](Arguments a) { return modulo(a[0], a[1]); }},
    {"pow", 2, [](Arguments a) { return std::pow(a[0], a[1]); }},
    {"roll", 2, [](Arguments a) { return roll(truncatedTo<int>(a[0]), truncatedTo<int>(a[1])); }},
    {"if", 3, [](Arguments a) { return a[0] != 0 ? a[1] : a[2]; }},
};

}  // namespace

// Both constants are ordinary variables: an expression can assign to them, and the new value
// lasts.
Parser::Parser(std::string program)
    : program_(std::move(program)), symbols_{{"pi", std::numbers::pi}, {"e", std::numbers::e}} {}

double Parser::Evaluate(std::string program) {
    program_ = std::move(program);
    return Evaluate();
}

double Parser::Evaluate() {
    token_ = Token::None;
    position_ = 0;
    // An error thrown in an earlier run skips the decrement in Primary, so the count has to start
    // afresh.
    depth_ = 0;
    const double value = CommaList();
    // Parsing stops at the first token that no level can use. In "2 3" that is the 3, and the
    // message quotes the text from there.
    if (token_ != Token::End) {
        fail("Unexpected text at end of expression: " + program_.substr(tokenStart_));
    }
    return value;
}

// The last expression gives the value; earlier ones matter for their assignments. "a = 2, a * 3"
// is 6.
double Parser::CommaList() {
    double value = Expression();
    while (token_ == Token::Comma) {
        value = Expression();
    }
    return value;
}

// "&&" and "||" share one level and group from the left, so "1 || 0 && 0" is 0.
double Parser::Expression() {
    double left = Comparison();
    while (token_ == Token::And || token_ == Token::Or) {
        const bool both = token_ == Token::And;
        // The right side is evaluated whatever the left one gave, since that is also what moves
        // past its text. Its assignments and errors therefore take effect.
        const bool right = Comparison() != 0;
        left = both ? left != 0 && right : left != 0 || right;
    }
    return left;
}

// Chains group from the left over results of 1 and 0: "3 > 2 > 1" ends by comparing 1 with 1 and
// gives 0.
double Parser::Comparison() {
    for (double left = AddSubtract();;) {
        switch (token_) {
        case Token::Less:
            left = left < AddSubtract();
            break;
        case Token::Greater:
            left = left > AddSubtract();
            break;
        case Token::LessOrEqual:
            left = left <= AddSubtract();
            break;
        case Token::GreaterOrEqual:
            left = left >= AddSubtract();
            break;
        case Token::Equal:
            left = left == AddSubtract();
            break;
        case Token::NotEqual:
            left = left != AddSubtract();
            break;
        default:
            return left;
        }
    }
}

double Parser::AddSubtract() {
    double left = Term();
    while (token_ == Token::Plus || token_ == Token::Minus) {
        left = token_ == Token::Plus ? left + Term() : left - Term();
    }
    return left;
}

double Parser::Term() {
    double left = Primary();
    while (token_ == Token::Multiply || token_ == Token::Divide) {
        left = token_ == Token::Multiply ? left * Primary() : divide(left, Primary());
    }
    return left;
}

double Parser::Primary() {
    // Parentheses, signs, arguments and assigned values all nest by coming back through here, so
    // one counter limits them together. A number inside 199 pairs of parentheses is at depth 200
    // and still passes.
    if (++depth_ > kMaxDepth) {
        fail("Expression is nested too deeply.");
    }
    // An operand is due, so a sign directly before a digit belongs to the number: "3 - -5" is 8.
    GetToken(false);

    double value = 0;
    switch (token_) {
    case Token::Number:
        value = number_;
        GetToken(true);
        break;
    case Token::LeftParenthesis:
        value = CommaList();
        CheckToken(Token::RightParenthesis);
        GetToken(true);
        break;
    case Token::Minus:
        // Reached when neither a digit nor a point follows the minus, as in "-x" or "- 5".
        value = -Primary();
        break;
    case Token::Not:
        value = Primary() == 0;
        break;
    case Token::Name: {
        // Copied because the next GetToken overwrites word_.
        const std::string name = word_;
        GetToken(true);
        value = token_ == Token::LeftParenthesis ? callFunction(name) : accessVariable(name);
        break;
    }
    default:
        fail("Unexpected token: " + word_);
    }
    --depth_;
    return value;
}

double Parser::callFunction(const std::string& name) {
    const auto function = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                       [&](const Function& candidate) { return candidate.name == name; });
    if (function == std::end(kFunctions)) {
        fail("Function '" + name + "' not implemented.");
    }

    Arguments arguments{};
    for (size_t i = 0; i < function->arity; ++i) {
        // Calling Expression rather than CommaList leaves the comma to separate arguments. In
        // max(1, 2) a comma must follow the 1 and a parenthesis the 2.
        arguments[i] = Expression();
        CheckToken(i + 1 < function->arity ? Token::Comma : Token::RightParenthesis);
    }
    GetToken(true);
    return function->call(arguments);
}

double Parser::accessVariable(const std::string& name) {
    // An unknown name is added with the value 0. The reference stays valid while the right side
    // adds further names, because a std::map does not move its entries.
    double& variable = symbols_[name];
    switch (token_) {
    case Token::Assign:
        // The right side is a whole Expression even inside a product: "2 * a = 3 + 4" sets a to 7
        // and gives 14.
        return variable = Expression();
    case Token::AssignAdd:
        // The right side is worked out before the variable is read: "a += (a = 5)" gives 10.
        return variable += Expression();
    case Token::AssignSubtract:
        return variable -= Expression();
    case Token::AssignMultiply:
        return variable *= Expression();
    case Token::AssignDivide: {
        const double divisor = Expression();
        return variable = divide(variable, divisor);
    }
    default:
        return variable;
    }
}

void Parser::GetToken(bool ignoreSign) {
    static constexpr std::pair<std::string_view, Token> kTwoCharacterTokens[] = {
        {"<=", Token::LessOrEqual},
        {">=", Token::GreaterOrEqual},
        {"==", Token::Equal},
        {"!=", Token::NotEqual},
        {"&&", Token::And},
        {"||", Token::Or},
        {"+=", Token::AssignAdd},
        {"-=", Token::AssignSubtract},
        {"*=", Token::AssignMultiply},
        {"/=", Token::AssignDivide},
    };
    // Each of these has a Token whose value is its character code, which the cast below relies on.
    // A character added here needs such an enumerator.
    static constexpr std::string_view kOneCharacterTokens = "!()*+,-/<=>";

    position_ = std::min(program_.find_first_not_of(" \t\n\v\f\r", position_), program_.size());
    tokenStart_ = position_;
    if (position_ == program_.size()) {
        if (token_ == Token::End) {
            fail("Unexpected end of expression.");
        }
        token_ = Token::End;
        word_ = "<end of expression>";
        return;
    }

    const char first = peek(position_);
    const char second = peek(position_ + 1);
    const bool startsSigned = !ignoreSign && (first == '+' || first == '-') && (isNumber(second) || second == '.');
    if (startsSigned || isNumber(first) || (first == '.' && isNumber(second))) {
        return readNumber();
    }

    // Pairs are tried before single characters, or "<=" would be read as "<" and "=".
    for (const auto& [text, type] : kTwoCharacterTokens) {
        if (first == text[0] && second == text[1]) {
            return takeToken(type, position_ + 2);
        }
    }
    if (kOneCharacterTokens.find(first) != std::string_view::npos) {
        return takeToken(static_cast<Token>(first), position_ + 1);
    }

    if (isCharacter(first)) {
        size_t end = position_;
        while (isCharacter(peek(end)) || isNumber(peek(end)) || peek(end) == '_') {
            ++end;
        }
        return takeToken(Token::Name, end);
    }

    // A control character would not show in the message, so its code is given. The cast keeps
    // bytes above 127 out of this branch where char is signed.
    if (static_cast<unsigned char>(first) < ' ') {
        fail(stringFormat("Unexpected character (decimal %d)", first));
    }
    fail(std::string("Unexpected character: ") + first);
}

// Gathers digits and points freely and lets the stream judge the result: "1.2.3" is taken whole,
// but reading stops at the second point, short of the end, and the literal is refused.
void Parser::readNumber() {
    size_t end = position_ + 1;
    while (isNumber(peek(end)) || peek(end) == '.') {
        ++end;
    }
    if (peek(end) == 'e' || peek(end) == 'E') {
        ++end;
        if (peek(end) == '+' || peek(end) == '-') {
            ++end;
        }
        while (isNumber(peek(end))) {
            ++end;
        }
    }
    takeToken(Token::Number, end);

    std::istringstream stream(word_);
    // The global locale may expect a decimal comma, and "1.5" would then not be read to its end.
    stream.imbue(std::locale::classic());
    if (!(stream >> number_) || !stream.eof()) {
        fail("Bad numeric literal: " + word_);
    }
}

void Parser::takeToken(Token type, size_t end) {
    token_ = type;
    word_ = program_.substr(tokenStart_, end - tokenStart_);
    position_ = end;
}

// Does not move on; callers do that with GetToken. The message prints the token as a character, so
// only one-character tokens may be asked for.
void Parser::CheckToken(Token wanted) const {
    if (token_ != wanted) {
        fail(stringFormat("'%c' expected.", static_cast<char>(wanted)));
    }
}

// The zero past the end lets callers look ahead without checking bounds.
char Parser::peek(size_t position) const {
    return position < program_.size() ? program_[position] : '\0';
}
