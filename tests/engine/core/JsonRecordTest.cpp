// Records on the wire: declaration order, every field, shortest floats, empty texts and
// lists written, absent keys left empty, other keys ignored, empty input is no record.
#include <gtest/gtest.h>

#include "engine/core/JsonRecord.hpp"

using namespace engine;

namespace {
// Checks the conversion between structs and JSON text. A struct lists its fields once in Reflect,
// and both ToJson and FromJson work through that list, so the order of the calls there is the
// order of the keys. Inner is a field of Record to cover nesting.
struct Inner {
    int level = 0;
    void Reflect(Reflector& r) { r("level", level); }
};
struct Record {
    std::string walletAddress;
    float hp = 0;
    int armor = 0;
    bool restart = false;
    std::vector<std::string> tags;
    double exact = 0;
    Inner inner;
    void Reflect(Reflector& r) {
        r("walletAddress", walletAddress);
        r("hp", hp);
        r("armor", armor);
        r("restart", restart);
        r("tags", tags);
        r("exact", exact);
        r("inner", inner);
    }
};
}  // namespace

TEST(JsonRecordTest, WritesEveryFieldInDeclarationOrder) {
    Record empty;
    EXPECT_EQ(JsonRecord::ToJson(empty),
              R"({"walletAddress":"","hp":0,"armor":0,"restart":false,"tags":[],"exact":0,"inner":{"level":0}})");
    Record r;
    // The quote and the line break must come out as escapes. The expected text is a raw string, so
    // its \n is a backslash and a letter.
    r.walletAddress = "ab\"c\n";
    // Must be written as a float: widened to double first, it would print as 0.10000000149011612.
    r.hp = 0.1f;
    r.armor = -3;
    r.restart = true;
    r.tags = {"x", "y"};
    r.exact = 0.1;
    r.inner.level = 7;
    EXPECT_EQ(JsonRecord::ToJson(r),
              R"({"walletAddress":"ab\"c\n","hp":0.1,"armor":-3,"restart":true,"tags":["x","y"],"exact":0.1,"inner":{"level":7}})");
}

TEST(JsonRecordTest, FloatsUseTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{1.0f, "1"}, {1.5f, "1.5"}, {0.3f, "0.3"}, {100.25f, "100.25"}, {1e-7f, "1e-07"}, {-2.5f, "-2.5"}};
    for (const Case& c : cases) {
        Record r;
        r.hp = c.value;
        const std::string json = JsonRecord::ToJson(r);
        // The trailing comma makes the match exact, otherwise "1" would also be found in "1.5". It
        // is there because armor follows hp.
        EXPECT_NE(json.find(std::string("\"hp\":") + c.text + ","), std::string::npos) << json;
        auto back = JsonRecord::FromJson<Record>(json);
        ASSERT_TRUE(back);
        // Compared without tolerance, since the shortest form must still read back as the same
        // float.
        EXPECT_EQ(back->hp, c.value);
    }
}

TEST(JsonRecordTest, ReadingLeavesAbsentFieldsEmptyAndIgnoresOthers) {
    auto r = JsonRecord::FromJson<Record>(R"({"armor": 4, "unknown": {"a": 1}, "tags": ["q"]})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->armor, 4);
    EXPECT_EQ(r->walletAddress, "");
    EXPECT_EQ(r->hp, 0);
    EXPECT_FALSE(r->restart);
    EXPECT_EQ(r->tags, std::vector<std::string>{"q"});
}

TEST(JsonRecordTest, EmptyInputIsNoRecordAndBadInputIsAnError) {
    std::string error;
    // No record and no error text: that is how a caller tells empty input from broken input.
    EXPECT_FALSE(JsonRecord::FromJson<Record>("", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(JsonRecord::FromJson<Record>("  \n", &error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(JsonRecord::FromJson<Record>("{not json", &error));
    EXPECT_FALSE(error.empty());
    // Without this the previous message would satisfy the next check. "[1,2]" is valid JSON but
    // not an object.
    error.clear();
    EXPECT_FALSE(JsonRecord::FromJson<Record>("[1,2]", &error));
    EXPECT_FALSE(error.empty());
    // A value of the wrong type leaves that field empty.
    auto r = JsonRecord::FromJson<Record>(R"({"hp": "high", "armor": 2})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->hp, 0);
    EXPECT_EQ(r->armor, 2);
}
