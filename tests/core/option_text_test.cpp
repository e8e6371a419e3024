// Settings ("Option.txt") and the text table ("Text_Data.txt").
#include <string>

#include "Core_Test.h"
#include "GAME_TEXT.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/platform.h"

namespace test {
namespace {

using std::string;

class Settings : public Core_Test {};

TEST_F(Settings, HandWrittenBytesLoad) {
    Write("Option.txt", string("\x0c\x00\x00\x00\x00\x01", 6));
    Option o;
    o.Read();
    EXPECT_EQ(o.Get_Language(), 12);
    EXPECT_EQ(o.Get_Volume_Music(), 0);
    EXPECT_EQ(o.Get_Volume_Sound(), 1);
    EXPECT_EQ(eng::rt().audio().musicVolume(), 0.0f);
    EXPECT_EQ(eng::rt().audio().effectsVolume(), 1.0f);
}

TEST_F(Settings, SaveWritesSixBytes) {
    Option o;
    o.Set_Language(15);
    o.Set_Volume_Music(1);
    o.Set_Volume_Sound(0);
    o.Save();
    EXPECT_EQ(Read("Option.txt"), string("\x0f\x00\x00\x00\x01\x00", 6));
    Option back;
    back.Read();
    EXPECT_EQ(back.Get_Language(), 15);
    EXPECT_EQ(back.Get_Volume_Music(), 1);
    EXPECT_EQ(back.Get_Volume_Sound(), 0);
}

TEST_F(Settings, MissingFileKeepsTheDefaultsAndStillAppliesTheVolumes) {
    eng::rt().audio().setMusicVolume(0.3f);
    eng::rt().audio().setEffectsVolume(0.3f);
    Option o;
    o.Read();
    EXPECT_EQ(o.Get_Language(), 0);
    EXPECT_EQ(o.Get_Volume_Music(), 1);
    EXPECT_EQ(eng::rt().audio().musicVolume(), 1.0f);
    EXPECT_EQ(eng::rt().audio().effectsVolume(), 1.0f);
}

TEST_F(Settings, SwitchesApplyAtOnce) {
    Option o;
    o.Set_Volume_Music(0);
    EXPECT_EQ(eng::rt().audio().musicVolume(), 0.0f);
    o.Set_Volume_Sound(0);
    EXPECT_EQ(eng::rt().audio().effectsVolume(), 0.0f);
    o.Set_Volume_Music(1);
    EXPECT_EQ(eng::rt().audio().musicVolume(), 1.0f);
    EXPECT_FALSE(Exists("Option.txt"));
}

TEST_F(Settings, BadFilesLoadDefaultsOrClampedValuesWithOneLine) {
    const struct {
        string bytes;
        int language, music, sound;
    } cases[] = {
        {string("\x03\x00", 2), 0, 1, 1},                          // short: nothing covered
        {string("\x03\x00\x00\x00\x00", 5), 3, 0, 1},              // short: sound not covered
        {string("\x0f\x27\x00\x00\x01\x01", 6), 13, 1, 1},         // language 9999
        {string("\xff\xff\xff\xff\x01\x01", 6), 13, 1, 1},         // language -1
        {string("\x02\x00\x00\x00\x07\x00", 6), 2, 1, 0},          // music flag 7
        {string("\x04\x00\x00\x00\x00\x00garbage", 13), 4, 0, 0},  // oversized
    };
    for (const auto& c : cases) {
        Write("Option.txt", c.bytes);
        Option o;
        clearLogs();
        o.Read();
        EXPECT_EQ(o.Get_Language(), c.language) << c.bytes.size();
        EXPECT_EQ(o.Get_Volume_Music(), c.music) << c.bytes.size();
        EXPECT_EQ(o.Get_Volume_Sound(), c.sound) << c.bytes.size();
        EXPECT_EQ(logCount("Option.txt"), 1) << c.bytes.size();
    }
}

TEST_F(Settings, AnInterruptedSaveLeavesTheOldFileWhole) {
    Option o;
    o.Set_Language(4);
    o.Save();
    const string old = Read("Option.txt");
    for (Atomic_File_Step step : {Atomic_File_Step::Open, Atomic_File_Step::Write, Atomic_File_Step::Flush,
                                  Atomic_File_Step::Sync, Atomic_File_Step::Close, Atomic_File_Step::Rename}) {
        int tries = 0;
        Atomic_File_Set_Fault_Hook([&](Atomic_File_Step s, size_t) {
            tries += s == step;
            return s == step;
        });
        o.Set_Language(9);
        clearLogs();
        o.Save();
        EXPECT_EQ(tries, 2);
        EXPECT_EQ(logCount("Option.txt : not saved"), 1);
        EXPECT_EQ(Read("Option.txt"), old);
    }
    Atomic_File_Set_Fault_Hook(nullptr);
    Option back;
    back.Read();
    EXPECT_EQ(back.Get_Language(), 4);
}

// ---- the text table ----

class Text_Table : public Core_Test {
protected:
    void Use(const string& folder) { eng::rt().files().setAssetRoot(Fixture_Path("core/" + folder)); }
};

TEST_F(Text_Table, EveryLanguageColumnFillsAll164Slots) {
    Use("text_full");
    static const char* const kNames[16] = {"KO", "JA", "FR", "RU", "PT", "DE", "ES", "TH",
                                           "IT", "IN", "VI", "CN", "TW", "EN", "HI", "TR"};
    for (int language = 0; language < 16; ++language) {
        g_TEXT.Set_Country(static_cast<uint8_t>(language));
        for (int id = 0; id < 164; ++id) {
            const string expected =
                id == 5 ? string("Hello \nWorld-") + kNames[language] : "T" + std::to_string(id) + "-" + kNames[language];
            ASSERT_STREQ(g_TEXT.Get_Text(id), expected.c_str()) << language << "/" << id;
        }
    }
    EXPECT_EQ(g_TEXT.Get_Text(164), nullptr);
    EXPECT_EQ(g_TEXT.Get_Text(-1), nullptr);
    EXPECT_TRUE(eng::rt().platform().messages().empty());
}

TEST_F(Text_Table, BoundsAndOddLines) {
    Use("text_full");
    g_TEXT.Set_Country(0);  // every slot holds an old text first
    Use("text_edge");
    g_TEXT.Set_Country(0);
    EXPECT_STREQ(g_TEXT.Get_Text(0), "zero-ko");
    EXPECT_STREQ(g_TEXT.Get_Text(1), "one-ko");
    EXPECT_EQ(string(g_TEXT.Get_Text(2)), string(511, 'A'));
    EXPECT_EQ(string(g_TEXT.Get_Text(3)), string(510, 'B') + " ");
    EXPECT_EQ(string(g_TEXT.Get_Text(4)), string(509, 'C') + " \n");
    EXPECT_EQ(string(g_TEXT.Get_Text(7)).size(), 510u);  // 170 whole characters
    EXPECT_EQ(string(g_TEXT.Get_Text(8)), " \nx \ny");
    EXPECT_EQ(string(g_TEXT.Get_Text(9)), "trailing \n");
    EXPECT_EQ(string(g_TEXT.Get_Text(10)), "lone\nfeed");
    EXPECT_STREQ(g_TEXT.Get_Text(6), "T6-KO") << "ids the file does not name keep their text";
    EXPECT_EQ(logCount("lines without a valid id"), 1);

    g_TEXT.Set_Country(1);
    EXPECT_STREQ(g_TEXT.Get_Text(0), "zero-ja");
    EXPECT_STREQ(g_TEXT.Get_Text(1), "one-fr") << "an empty field between two TABs does not count";
    g_TEXT.Set_Country(3);
    EXPECT_STREQ(g_TEXT.Get_Text(0), "zero-ru");
    EXPECT_STREQ(g_TEXT.Get_Text(1), "") << "a missing column stores an empty text";
    EXPECT_STREQ(g_TEXT.Get_Text(2), "") << "a missing column replaces a long old text";
    g_TEXT.Set_Country(200);
    EXPECT_STREQ(g_TEXT.Get_Text(0), "") << "an unknown language reads the default column";
    EXPECT_TRUE(eng::rt().platform().messages().empty());
}

TEST_F(Text_Table, AMissingTextIsReportedOncePerIdAndStaysEmpty) {
    Use("text_edge");
    g_TEXT.Set_Country(3);  // ids 1 and 2 have no Russian column
    eng::missing::clear();
    clearLogs();
    EXPECT_STREQ(g_TEXT.Get_Text(0), "zero-ru");
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_STREQ(g_TEXT.Get_Text(1), "");
        EXPECT_STREQ(g_TEXT.Get_Text(2), "");
        EXPECT_EQ(g_TEXT.Get_Text(164), nullptr);
        EXPECT_EQ(g_TEXT.Get_Text(-1), nullptr);
    }
    EXPECT_EQ(eng::missing::names(), (std::vector<string>{"text:1", "text:2", "text:164", "text:-1"}));
    EXPECT_EQ(logCount("===>> missing text \"1\""), 1);
    EXPECT_EQ(logCount("===>> missing text"), 4);
}

TEST_F(Text_Table, MissingFileShowsOneMessageBoxAndKeepsTheTexts) {
    Use("text_full");
    g_TEXT.Set_Country(13);
    Use("no_such_folder");
    g_TEXT.Set_Country(0);
    const auto boxes = eng::rt().platform().messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "파일 없다");
    EXPECT_NE(boxes[0].text.find("Text_Data.txt"), string::npos);
    EXPECT_STREQ(g_TEXT.Get_Text(0), "T0-EN");
}

TEST_F(Text_Table, CountZeroShowsTheCountMessage) {
    const string dir = writable() + "assets/";
    ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
    eng::rt().files().setAssetRoot(dir);
    const string bad[] = {"Text_Total\t0\r\nID\tKO\r\n0\tignored\r\n", "Text_Total\r\nID\r\n", "", "\t\t\t\r\n"};
    for (const string& file : bad) {
        ASSERT_TRUE(Write_File(dir + "Text_Data.txt", file));
        eng::rt().platform().clearMessages();
        g_TEXT.Set_Country(0);
        const auto boxes = eng::rt().platform().messages();
        ASSERT_EQ(boxes.size(), 1u) << file;
        EXPECT_EQ(boxes[0].title, "텍스트 파일 정보 오류");
        EXPECT_EQ(boxes[0].text, "텍스트 정보 (txt) 총 수가 0 에러입니다");
        EXPECT_STRNE(g_TEXT.Get_Text(0), "ignored");
    }
}

}  // namespace
}  // namespace test
