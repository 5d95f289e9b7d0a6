/*
 * Pins the wire form of two messages: the exact bytes of a request, and a reply that cannot be
 * parsed without the request it echoes.
 */
#include <gtest/gtest.h>

#include "map_command.pb.h"
#include "server_command.pb.h"

namespace {

TEST(WireTest, RequestHasTheBytesThatServersExpect) {
    proto::GetJarData_in request;
    request.set_x(3);
    request.set_y(7);
    request.set_reqnum(100);
    // Field 1 carries `y` and field 2 `x`; C8 01 is the tag of field 25, `reqnum`.
    EXPECT_EQ(request.SerializeAsString(), "\x08\x07\x10\x03\xC8\x01\x64");
}

TEST(WireTest, ReplyParsesOnlyWithItsEchoedRequest) {
    proto::Login_out reply;
    reply.set_code(cm::OK);
    EXPECT_FALSE(proto::Login_out().ParseFromString(reply.SerializePartialAsString()));

    auto& request = *reply.mutable_indata();
    request.set_deviceid("");
    request.set_login("");
    request.set_password("");
    request.set_advid(0);
    request.set_reqnum(100);
    EXPECT_TRUE(proto::Login_out().ParseFromString(reply.SerializePartialAsString()));
}

}  // namespace
