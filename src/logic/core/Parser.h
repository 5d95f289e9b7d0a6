#pragma once

#include <map>
#include <string>

/// Evaluates expressions such as "level >= 3 && roll(2, 6) > 7": arithmetic, comparisons, logic, variables and
/// built-in functions. Every error is thrown as std::runtime_error. Variables keep their values between evaluations.
class Parser {
public:
    explicit Parser(std::string program = {});

    double Evaluate();
    double Evaluate(std::string program);

private:
    enum class Token {
        None = 0,
        Name = 1,
        Number = 2,
        End = 3,
        Not = '!',
        LeftParenthesis = '(',
        RightParenthesis = ')',
        Multiply = '*',
        Plus = '+',
        Comma = ',',
        Minus = '-',
        Divide = '/',
        Less = '<',
        Assign = '=',
        Greater = '>',
        LessOrEqual = 63,
        GreaterOrEqual,
        Equal,
        NotEqual,
        And,
        Or,
        AssignAdd,
        AssignSubtract,
        AssignMultiply,
        AssignDivide,
    };

    // The grammar from the lowest precedence to the highest. Each level starts by reading its first token.
    double CommaList();
    double Expression();
    double Comparison();
    double AddSubtract();
    double Term();
    double Primary();
    double callFunction(const std::string& name);
    double accessVariable(const std::string& name);

    /// After an operand `ignoreSign` is set, so that "3 -5" is a subtraction.
    void GetToken(bool ignoreSign);
    void readNumber();
    void takeToken(Token type, size_t end);
    void CheckToken(Token wanted) const;
    char peek(size_t position) const;

    std::string program_;
    size_t position_ = 0;
    size_t tokenStart_ = 0;
    Token token_ = Token::None;
    std::string word_;
    double number_ = 0;
    int depth_ = 0;
    std::map<std::string, double> symbols_;
};
