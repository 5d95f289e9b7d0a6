#pragma once

#include <string>

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

/// A message from its text form. Required fields may be left out.
template <class Message>
Message message(const std::string& text) {
    google::protobuf::TextFormat::Parser parser;
    parser.AllowPartialMessage(true);
    Message parsed;
    EXPECT_TRUE(parser.ParseFromString(text, &parsed)) << text;
    return parsed;
}
