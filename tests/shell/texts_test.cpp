#include "texts.h"

#include <gtest/gtest.h>

#include "maker.h"

namespace wrax {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    lines.push_back(text.substr(start));
    return lines;
}

TEST(Texts, InstructionsAreSevenLinesWithNoneAfterTheLast) {
    std::vector<std::string> lines = Lines(InstructionsText());
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "To use Wrax with Q2 / Q3, follow these 5 steps:");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[4], "(3) Bind your start record key to \"exec wrax1.cfg\".");
    EXPECT_EQ(lines[6], "(5) Click \"Ready To Play!\" and start either game.");
}

TEST(Texts, FormatHelpListsEveryTokenAfterATab) {
    std::vector<std::string> lines = Lines(FormatHelpText());
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0],
              "To change the format of Wrax's filenames for demos, simply make up a string "
              "composed of the following characters with your own optional text if desired:");
    EXPECT_EQ(lines[2], "d\tThe day without a leading zero (1 - 31).");
    EXPECT_EQ(lines[9], "yyyy\tThe year as a 4-digit number (100 - 9999).");
    EXPECT_EQ(lines[15], "ss\tThe second with leading zeros (00 - 59).");
    EXPECT_EQ(lines[16], "");
    EXPECT_EQ(lines[17], "The default setting is: ddmmmyy-hhnnss");
}

TEST(Texts, AboutCarriesVersionAndMakerWithTheAnsiCopyrightSign) {
    EXPECT_EQ(AboutText(), std::string("Wrax v2.02\r\n\xA9") + kMakerCopyright + "\r\n" +
                               kMakerWebAddress + "\r\n" + kMakerEmail + "\r\n\r\n\r\n");
}

TEST(Texts, BrowseTitleNamesTheGameId) {
    EXPECT_EQ(BrowseTitle("Quake2"), "Please locate your Quake2 folder:");
}

}  // namespace
}  // namespace wrax
