/*
 * Checks the sink that appends analytics records to a file as JSON, one object per line, by
 * reading the file back after the writes. It covers the line format and the size limit with its
 * single older file.
 */
#include "engine/analytics/AnalyticsSink.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/storage/FileSystem.h"
#include "tests/support/TempDir.h"

TEST(JsonLinesFileSinkTest, EachRecordIsOneParsableLine) {
    TempDir dir;
    JsonLinesFileSink sink(dir / "analytics/social.jsonl");
    sink.Write({"social", "app_event", {{"name", std::string("round_start")}, {"param.level", int64_t(3)}}});
    sink.Write({"social", "app_event", {{"name", std::string("line\nbreak")}, {"v", 1.5}}});
    std::string text = FileSystem::ReadAllText(dir / "analytics/social.jsonl").value_or("");
    size_t nl = text.find('\n');
    ASSERT_NE(nl, std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    auto first = nlohmann::json::parse(text.substr(0, nl));
    // The length leaves out the final newline. A raw line break inside the second record would cut
    // the first newline search or the parse short.
    auto second = nlohmann::json::parse(text.substr(nl + 1, text.size() - nl - 2));
    EXPECT_EQ(first["name"], "round_start");
    EXPECT_EQ(first["param.level"], 3);
    EXPECT_EQ(second["name"], "line\nbreak");
}

TEST(JsonLinesFileSinkTest, RotatesWhenTheFileWouldPassItsLimit) {
    TempDir dir;
    const std::string path = dir / "p.jsonl";
    JsonLinesFileSink sink(path, 200);
    AnalyticsRecord r{"progression", "design_event", {{"eventId", std::string(60, 'x')}}};
    // A line takes at least 75 bytes, {"eventId":"..."} with 60 letters plus the newline, so at
    // most two fit into 200. Five writes therefore rotate at least twice, and still no ".2" file
    // may appear.
    for (int i = 0; i < 5; ++i) sink.Write(r);
    auto current = FileSystem::ReadAllText(path);
    auto older = FileSystem::ReadAllText(path + ".1");
    ASSERT_TRUE(current && older);
    EXPECT_LE(current->size(), 200u);
    EXPECT_LE(older->size(), 200u);
    EXPECT_FALSE(FileSystem::FileExists(path + ".2"));
}
