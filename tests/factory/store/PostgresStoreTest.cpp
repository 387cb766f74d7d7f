// What only the PostgreSQL store does: passwords masked in every message, tables left to the
// administrator's `init`, and a server that accepts connections but never answers given up on.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "factory/postgres/ConnectionUri.h"
#include "factory/postgres/PostgresConnection.h"
#include "factory/postgres/PostgresFactoryStore.h"
#include "factory/service/OpenFactoryService.h"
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
        {"host=db.line user=raz password=s3cret dbname=factory",
         "host=db.line user=raz password=*** dbname=factory"},
        {"host=db.line password = 'a b\\' c' dbname=f", "host=db.line password = *** dbname=f"},
        {"password=s3\\ cret host=db.line", "password=*** host=db.line"},
        {"host=db.line password='s3cret", "host=db.line password=***"},
        // A quoted value touching the next keyword: the mask must not run into it.
        {"password='a b'password='c d' dbname=f", "password=*** password=*** dbname=f"},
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

// An unescaped "@" or "/" in a password made libpq read the rest of it as host or port and quote
// it ("station:***@Pw77@...", "invalid integer value \"Sta\""); an unescaped space or "&" left
// the rest of it as a keyword libpq quotes. Such strings are refused before libpq sees them,
// with a reason that quotes nothing.
TEST(ConnectionUriTest, StringsWhosePasswordLibpqWouldMisreadAreRefused) {
    for (const char* refused : {
             "postgresql://station:Sta77@Pw77@127.0.0.1:1/factory",
             "postgresql://station:Sta77/Pw77@127.0.0.1:1/factory",
             "postgresql://station@127.0.0.1:1/factory?password=Sta77&Pw77",
             "postgresql://station@127.0.0.1:1/factory?password=Sta77%zzPw77",
             "host=127.0.0.1 port=1 password=Sta77 Pw77 dbname=factory",
             "host=127.0.0.1 port=1 password=Sta77 Pw77=x dbname=factory",
             "host=127.0.0.1 port=1 password='Sta77 Pw77",
         }) {
        const std::string problem = factory::ConnectionStringProblem(refused);
        EXPECT_FALSE(problem.empty()) << refused;
        EXPECT_EQ(problem.find("77"), std::string::npos) << problem;
    }
    for (const char* accepted : {
             "postgresql://station:Sta77%40Pw77@127.0.0.1:1/factory",
             "postgresql://station:Sta77%2FPw77@127.0.0.1:1/factory?application_name=a%40b",
             "postgresql://station:pa?ss@127.0.0.1:1/factory",
             "host=127.0.0.1 port=1 password='Sta77 Pw77' dbname=factory",
             "host=127.0.0.1 port=1 password=Sta77\\ Pw77 dbname=factory",
         }) {
        EXPECT_EQ(factory::ConnectionStringProblem(accepted), "") << accepted;
    }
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
    }
}

// Every kind of failure a station can meet, for passwords written in every form: no message
// holds a piece of the password. The pieces are the password's runs between "@", "/", spaces
// and quotes, which a misreading parser would quote on their own.
TEST(PostgresFactoryStoreTest, NoFailureOfAnyKindShowsAPieceOfThePassword) {
    testsupport::PostgresTestDatabase database;
    const std::string server = database.uri().value_or("");
    const std::string pieces[] = {"Sta77", "Pw77", "Zq77"};
    std::vector<std::string> settings = {
        // unescaped "@", "/", "&", space: refused by the reader
        "postgresql://station:Sta77@Pw77/Zq77@127.0.0.1:1/factory",
        "postgresql://station:Sta77/Pw77@Zq77@127.0.0.1:1/factory",
        "postgresql://127.0.0.1:1/factory?password=Sta77&Pw77&Zq77",
        "host=127.0.0.1 port=1 password=Sta77 Pw77 Zq77",
        " PostgreSQL://station:Sta77Pw77Zq77@127.0.0.1:nonsense/factory",
        // read well: no server, a port that is no number
        "postgresql://station:Sta77%40Pw77%2FZq77@127.0.0.1:1/factory",
        "host=127.0.0.1 port=1 password='Sta77 Pw77@Zq77' dbname=factory",
        "station:Sta77@Pw77/Zq77",
    };
    if (!server.empty()) {
        // a server that answers: no such database, no tables ("postgresql://USER@127.0.0.1:PORT/
        // postgres?dbname=NAME")
        const std::size_t portAt = server.find("127.0.0.1:") + 10;
        const std::string port = server.substr(portAt, server.find('/', portAt) - portAt);
        const std::string name = server.substr(server.rfind('=') + 1);
        settings.push_back("postgresql://postgres:Sta77%40Pw77%2FZq77@127.0.0.1:" + port +
                           "/raz_no_such_db");
        settings.push_back(server + "&password=Sta77%40Pw77%2FZq77");
        settings.push_back("host=127.0.0.1 port=" + port +
                           " user=postgres password='Sta77 Pw77@Zq77' dbname=" + name);
    }
    for (const std::string& setting : settings) {
        const factory::OpenedStore opened = factory::OpenFactoryStore(setting, "/nonexistent");
        std::vector<std::string> messages{opened.error};
        if (opened.store) {
            messages.push_back(opened.store->GetFinalTuningParameters("9120250101").error);
            messages.push_back(
                opened.store->UploadParameters({"9120250101", "", "", "", "x"}).error);
            messages.push_back(opened.store->Records().error);
        }
        EXPECT_FALSE(messages.back().empty()) << setting;
        for (const std::string& message : messages) {
            for (const std::string& piece : pieces) {
                EXPECT_EQ(message.find(piece), std::string::npos) << setting << "\n" << message;
            }
        }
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

namespace {

// The stations' login with exactly the rights the README grants: it adds records and events,
// reads images and final-tuning texts, compares a second upload with the stored record, and can
// neither change nor remove a record or an event once written.
TEST(PostgresFactoryStoreTest, TheStationsGrantsAddRecordsAndNeverChangeThem) {
    testsupport::PostgresTestDatabase database;
    if (!database.uri()) {
        if (testsupport::RunningInCi()) FAIL() << database.missing();
        GTEST_SKIP() << database.missing();
    }
    const std::string role = "station_" + std::to_string(getpid());
    PostgresFactoryStore owner(*database.uri());
    ASSERT_FALSE(owner.Initialise().Failed());
    ASSERT_FALSE(owner.PutUpgradeImage("RAZ6100_V5006.BIN", factory::Bytes{1, 2, 3}).Failed());
    ASSERT_FALSE(owner.SetFinalTuning("9120250101", "软地址€5|\r\n").Failed());
    factory::PostgresConnection administrator(*database.uri());
    ASSERT_TRUE(
        administrator.RunScript(("CREATE ROLE " + role +
                                 " LOGIN;"
                                 "GRANT SELECT ON upgrade_images, final_tuning TO " +
                                 role +
                                 ";"
                                 "GRANT INSERT, SELECT (device_number, record, upload_time, "
                                 "station) ON uploaded_records TO " +
                                 role + "; GRANT INSERT ON unit_events TO " + role + ";")
                                    .c_str()))
        << administrator.error();

    const std::string stationUri = *database.uri() + "&user=" + role;
    PostgresFactoryStore station(stationUri);
    const auto stored =
        station.UploadParameters({"9120250101", "E001", "2026/01/05 08:00:00", "s1", "first"});
    EXPECT_FALSE(stored.Failed()) << stored.error;
    EXPECT_EQ(stored.value, factory::UploadOutcome::StoredNow);
    const auto again =
        station.UploadParameters({"9120250101", "E001", "2026/01/05 08:00:01", "s1", "second"});
    EXPECT_FALSE(again.Failed()) << again.error;
    EXPECT_EQ(again.value, factory::UploadOutcome::Collision);
    const auto same =
        station.UploadParameters({"9120250101", "E001", "2026/01/05 08:00:02", "s1", "first"});
    EXPECT_EQ(same.value, factory::UploadOutcome::StoredBefore) << same.error;
    EXPECT_FALSE(station
                     .AddEvents({{"9120250101", "2026-01-05 08:00:03.000", "s1", "E001", "chain",
                                  "started", ""}})
                     .Failed());
    EXPECT_EQ(station.GetUpgradeImage("RAZ6100_V5006.BIN").value, (factory::Bytes{1, 2, 3}));
    EXPECT_EQ(station.GetFinalTuningParameters("9120250101").value, "软地址€5|\r\n");

    for (const char* change :
         {"UPDATE uploaded_records SET record = 'x'::bytea", "DELETE FROM uploaded_records",
          "TRUNCATE uploaded_records", "UPDATE upgrade_images SET image = 'x'::bytea",
          "DELETE FROM final_tuning", "UPDATE unit_events SET detail = 'x'",
          "DELETE FROM unit_events", "DELETE FROM image_history"}) {
        factory::PostgresConnection connection(stationUri);
        EXPECT_FALSE(connection.RunScript(change)) << change;
        EXPECT_NE(connection.error().find("permission denied"), std::string::npos)
            << connection.error();
    }
    const auto records = owner.Records();
    ASSERT_EQ(records.value.size(), 1U) << records.error;
    EXPECT_EQ(records.value[0].record, "first");
    administrator.RunScript(("DROP OWNED BY " + role + "; DROP ROLE " + role).c_str());
}

}  // namespace
