// What only the PostgreSQL store does: passwords masked in every message, tables left to the
// administrator's `init`, and a server that accepts connections but never answers given up on.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "factory/postgres/ConnectionUri.h"
#include "factory/postgres/PostgresFactoryStore.h"
#include "tests/support/TestPostgres.h"

namespace {

using factory::PostgresFactoryStore;

TEST(ConnectionUriTest, PasswordsAreMaskedWhereLibpqFindsThem) {
    const struct {
        const char* uri;
        const char* masked;
    } cases[] = {
        {"postgresql://raz:s3cret@db.line:5432/factory",
         "postgresql://raz:***@db.line:5432/factory"},
        {"postgres://raz:s3cret@db.line/factory", "postgres://raz:***@db.line/factory"},
        {"postgresql://raz@db.line/factory", "postgresql://raz@db.line/factory"},
        {"postgresql://raz:@db.line/factory", "postgresql://raz:***@db.line/factory"},
        {"postgresql://db.line/factory?user=raz&password=s3cret&sslmode=require",
         "postgresql://db.line/factory?user=raz&password=***&sslmode=require"},
        {"postgresql://db.line/factory?pass%77ord=s3cret",
         "postgresql://db.line/factory?pass%77ord=***"},
        {"postgresql://raz:a@b@db.line/f?password=x=y",
         "postgresql://raz:***@b@db.line/f?password=***"},
        {"postgresql://db.line/f:x@y", "postgresql://db.line/f:x@y"},
        {"postgresql://raz:s3cret@a:1,b:2/f?x=1", "postgresql://raz:***@a:1,b:2/f?x=1"},
        {"/var/lib/raz:s3cret@x/factory.db", "/var/lib/raz:s3cret@x/factory.db"},
    };
    for (const auto& c : cases) EXPECT_EQ(factory::MaskPassword(c.uri), c.masked) << c.uri;
}

// Masking one password after another let a password "*" find the stars of the masks before
// it: each further password tripled them, and a URI with a few dozen such passwords held the
// program for ever. The first URI is the one the fuzzer found.
TEST(ConnectionUriTest, ManyPasswordsThatLookLikeTheMaskAreMaskedOnce) {
    const std::string found(
        "postgres://razpOntgrgs:*@\xaa\x99\x00\x00\x9eHy\x3fs\x00yeu\xcc"
        "d=ordraz&p/z&password=*"
        "&*p&*azpsswdro=*\x3fs\x00yeu\xcc"
        "d=ordraz&p/ntgrgs:*@\xaa\x99\x00\x00\x9e\x0c\x0c\x0c"
        "\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c<\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c"
        "\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c"
        "\x0c\x0c\x0c\x0c\x0c\x87\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0c\x0cy\x3f\x0cHy\x00seu"
        "\xcc"
        "d=ordraz&p/z&password=*&z&password=*&*p&*azpssword=***&pword=****&pword=**dra0s"
        "\xe4j&sapsw\x00",
        273);
    std::string many = "postgresql://raz:*@db.line/factory?";
    for (int i = 0; i < 60; ++i) many += "password=*&";
    for (const std::string& uri : {found, many}) {
        const std::string message = factory::MaskPasswordIn("cannot connect to " + uri, uri);
        EXPECT_EQ(message.find(uri), std::string::npos);
        EXPECT_LE(message.size(), 3 * (uri.size() + 20));
    }
    EXPECT_EQ(factory::MaskPasswordIn("user raz, password *, host db.line", many),
              "user raz, password ***, host db.line");
}

// libpq's own messages quote parts of a malformed URI, the password included.
TEST(PostgresFactoryStoreTest, NoMessageShowsThePassword) {
    for (const char* uri : {
             "postgresql://raz:s3cret@127.0.0.1:1/factory",
             "postgresql://raz:s3cret@[::1/factory",
             "postgresql://raz:s3cr%zzet@127.0.0.1:1/factory",
             "postgresql://raz:s3cr%65t@127.0.0.1:1/factory",
             "postgresql://127.0.0.1:1/factory?user=raz&password=s3cret",
             "postgresql://127.0.0.1:1/factory?password=s3cr%zzet",
             "postgresql://raz:s3cret@127.0.0.1:nonsense/factory",
         }) {
        const auto result = PostgresFactoryStore(uri).GetFinalTuningParameters("9120250101");
        ASSERT_TRUE(result.Failed()) << uri;
        EXPECT_EQ(result.error.find("s3cr"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find("***"), std::string::npos) << result.error;
    }
}

TEST(PostgresFactoryStoreTest, AServerThatNeverAnswersIsGivenUpOn) {
    // The kernel completes the connection; nobody reads or answers.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string uri =
        "postgresql://raz@127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/factory";

    const auto result = PostgresFactoryStore(uri).GetUpgradeImage("RAZ6100_V5006.BIN");
    close(listener);
    EXPECT_TRUE(result.Failed());
    EXPECT_NE(result.error.find("cannot connect"), std::string::npos) << result.error;
}

TEST(PostgresFactoryStoreTest, AServerWithoutTheTablesSaysSo) {
    testsupport::PostgresTestDatabase database;
    if (!database.uri()) {
        if (testsupport::RunningInCi()) FAIL() << database.missing();
        GTEST_SKIP() << database.missing();
    }
    PostgresFactoryStore store(*database.uri());
    const auto upload =
        store.UploadParameters({"9120250101", "E001", "2026/01/05 08:00:00", "", "x"});
    ASSERT_TRUE(upload.Failed());
    EXPECT_NE(upload.error.find("raz6100-factorydb --db URI init"), std::string::npos)
        << upload.error;
    EXPECT_TRUE(store.GetUpgradeImage("RAZ6100_V5006.BIN").Failed());

    ASSERT_FALSE(store.Initialise().Failed());
    ASSERT_FALSE(store.Initialise().Failed()) << "a second init changes nothing";
    EXPECT_EQ(store.UploadParameters({"9120250101", "E001", "2026/01/05 08:00:00", "", "x"}).value,
              factory::UploadOutcome::StoredNow);
}

}  // namespace
