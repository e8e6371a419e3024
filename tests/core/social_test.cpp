// Friends, posts and friend pictures.
#include <cstring>
#include <memory>
#include <string>

#include "CResource.h"
#include "Core_Test.h"
#include "engine/http.h"
#include "engine/sprite.h"
#include "support/Test_Picture.h"

namespace test {
namespace {

// Replaces the network with a fake transport, so a test decides when and how each picture download
// ends. A picture reaches a sprite in two stages: step() runs the completion, then
// Http_Textur_Process hands the result over.
class Social_Test : public Core_Test {
protected:
    void SetUp() override {
        Core_Test::SetUp();
        auto t = std::make_unique<eng::FakeHttpTransport>();
        // The raw pointer has to be taken before the move, which passes ownership of the transport
        // to the engine and leaves t empty.
        http_ = t.get();
        eng::rt().http().setTransport(std::move(t));
        Get_Game_Settings().Picture_Host = "http://pictures.test";
        eng::SpriteFrame f;
        f.name = "no_photo.png";
        f.rect = eng::Rect(0, 0, 60, 60);
        f.original = eng::Size(60, 60);
        eng::rt().frames().addFrame("no_photo.png", f);
    }
    // A sprite kept alive by the test, the way a scene keeps its nodes.
    eng::Sprite* Sprite() {
        eng::Sprite* s = eng::Sprite::make();
        s->retain();
        held_.push_back(s);
        return s;
    }
    void TearDown() override {
        for (eng::Sprite* s : held_) s->release();
        Core_Test::TearDown();
    }
    // The count is a running total: answered requests stay in the list, so an unchanged number
    // means that nothing new was asked.
    int Requests() const { return static_cast<int>(http_->requests().size()); }

    eng::FakeHttpTransport* http_ = nullptr;
    std::vector<eng::Sprite*> held_;
};

// Name and id are copied without a length check, so both must fit their fields including the
// terminator.
Facebook_Info Friend(const char* name, const char* id, int stage) {
    Facebook_Info f;
    std::strcpy(f.m_Name, name);
    std::strcpy(f.m_ID, id);
    f.m_Stage = stage;
    f.m_Score[0] = 1234;
    return f;
}

// ---- friends ----

TEST_F(Social_Test, FriendTableByIndexAndById) {
    EXPECT_EQ(g_Resource.Get_Facebook_Info(64), nullptr);
    EXPECT_EQ(g_Resource.Get_Facebook_Info(-1), nullptr);
    ASSERT_NE(g_Resource.Get_Facebook_Info(0), nullptr);
    EXPECT_STREQ(g_Resource.Get_Facebook_Info(0)->m_ID, "NONE");
    EXPECT_EQ(g_Resource.Get_Facebook_Info(63)->m_Stage, -1);

    // Entries 0 and 5 are filled and 1 to 4 stay empty, which makes 1 the first "NONE". The writes
    // to 64 and -1 lie outside 0 to 63 and must be dropped; looking up their ids shows that they
    // did not land in another entry.
    g_Resource.Set_Facebook_Info(0, Friend("Me", "100", 12));
    g_Resource.Set_Facebook_Info(5, Friend("Five", "105", 40));
    g_Resource.Set_Facebook_Info(64, Friend("Nobody", "164", 1));
    g_Resource.Set_Facebook_Info(-1, Friend("Nobody", "199", 1));
    EXPECT_EQ(g_Resource.Get_Facebook_Info("105"), g_Resource.Get_Facebook_Info(5));
    EXPECT_EQ(g_Resource.Get_Facebook_Info("105")->m_Score[0], 1234);
    EXPECT_EQ(g_Resource.Get_Facebook_Info("164"), nullptr);
    EXPECT_EQ(g_Resource.Get_Facebook_Info("199"), nullptr);
    // "NONE" finds the first empty record.
    EXPECT_EQ(g_Resource.Get_Facebook_Info("NONE"), g_Resource.Get_Facebook_Info(1));
    EXPECT_EQ(g_Resource.Get_Facebook_Info(static_cast<const char*>(nullptr)), nullptr);
}

TEST_F(Social_Test, FriendRecordIsBoundedAndClampedAndNeverLogsNamesOrIds) {
    Facebook_Info f = Friend("x", "y", 9999);
    std::memset(f.m_Name, 'N', sizeof f.m_Name);  // no terminator
    std::memset(f.m_ID, '7', sizeof f.m_ID);
    f.m_Score[3] = -50;
    clearLogs();
    g_Resource.Set_Facebook_Info(2, f);
    // The pointer is read again after the second Set_Facebook_Info below, so a record has to be
    // overwritten in place and not moved. Stage 9999 is stored as 419 and -7 as -1, while a score
    // of -50 becomes 0.
    const Facebook_Info* got = g_Resource.Get_Facebook_Info(2);
    EXPECT_EQ(std::strlen(got->m_Name), 63u);
    EXPECT_EQ(std::strlen(got->m_ID), 63u);
    EXPECT_EQ(got->m_Stage, 419);
    EXPECT_EQ(got->m_Score[3], 0);
    EXPECT_EQ(logCount("out of range"), 1);
    EXPECT_EQ(logCount(std::string(10, 'N')), 0);
    EXPECT_EQ(logCount(std::string(10, '7')), 0);

    f.m_Stage = -7;
    g_Resource.Set_Facebook_Info(2, f);
    EXPECT_EQ(got->m_Stage, -1);
}

TEST_F(Social_Test, SaveSynchronisationReadsThePlayersIdFromEntryZero) {
    host_.Answer("IsFaceBook", 1);
    g_Resource.Set_Facebook_Info(0, Friend("Me", "4242", 3));
    g_Info.Set_SAVE_SERVER_INFO(Save_Server_Info());
    g_Info.CHK_SAVE_DATA();
    // The owner file now names the player.
    EXPECT_EQ(Read("fd.txt").substr(0, 5), std::string("4242\0", 5));
}

// ---- posts ----

TEST_F(Social_Test, PostsAreStoredCountedAndCompletedByTheEndMarker) {
    g_Resource.Set_Post_Info(0, "11", 1);
    g_Resource.Set_Post_Info(1, "12", 2);
    g_Resource.Set_Post_Info(2, "13", 0);
    g_Resource.Set_Post_Info(3, "14", 3);
    g_Resource.Set_Post_Info(64, "15", 1);
    g_Resource.Set_Post_Info(4, "16", 9);  // unknown type: no post
    EXPECT_FALSE(g_Resource.IsFinish_Post());
    EXPECT_EQ(g_Resource.Get_Post_Count(), 3);
    EXPECT_EQ(g_Resource.Get_Post_Count(), 3);
    EXPECT_EQ(g_Resource.Get_Post_Info(4)->m_Type, 0);
    EXPECT_STREQ(g_Resource.Get_Post_Info(1)->m_ID, "12");
    EXPECT_EQ(g_Resource.Get_Post_Info(64), nullptr);
    EXPECT_EQ(g_Resource.Get_Post_Info(-1), nullptr);

    g_Resource.Set_Post_Info(-1, "", 1);  // -1 only ends the list with type 0
    EXPECT_FALSE(g_Resource.IsFinish_Post());
    g_Resource.Set_Post_Info(-1, nullptr, 0);
    EXPECT_TRUE(g_Resource.IsFinish_Post());

    g_Resource.Reset_Post();
    EXPECT_FALSE(g_Resource.IsFinish_Post());
    EXPECT_EQ(g_Resource.Get_Post_Count(), 0);
    EXPECT_STREQ(g_Resource.Get_Post_Info(1)->m_ID, "");
}

// ---- pictures ----

TEST_F(Social_Test, PictureIdsArePlainIdCharactersOnly) {
    // An accepted id becomes part of the request path and the name of the cached texture.
    // Characters such as / ? # and % would change the meaning of the address, and a dot is refused
    // even inside a harmless name.
    const struct {
        const char* id;
        bool ok;
    } cases[] = {
        {"100004321", true}, {"abc_DEF-9", true}, {"", false},           {"../etc", false}, {"1/2", false},
        {"a?b", false},      {"a#b", false},      {"a b", false},        {"a%2Fb", false},  {"a.png", false},
        {"..", false},       {"\xC3\xA9", false}, {"x\r\nHost:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CResource::Is_Picture_Id(c.id), c.ok) << c.id;
    EXPECT_FALSE(CResource::Is_Picture_Id(nullptr));
    EXPECT_TRUE(CResource::Is_Picture_Id(std::string(63, '1').c_str()));
    EXPECT_FALSE(CResource::Is_Picture_Id(std::string(64, '1').c_str()));
}

TEST_F(Social_Test, BadIdsAreNeverRequestedAndShowNoPhoto) {
    for (const char* id : {"../../x", "a/b", "id?x=1", "..", "", "a b"}) {
        eng::Sprite* s = Sprite();
        g_Resource.Get_Texture(s, id);
        EXPECT_EQ(s->frameName(), "no_photo.png") << id;
    }
    g_Resource.Get_Texture(Sprite(), nullptr);
    EXPECT_EQ(Requests(), 0);
    // The search position has not moved, so a refused id costs no slot either.
    EXPECT_EQ(g_Resource.Get_Picture_Slot_Next(), 0);
}

// Follows one picture through all its stages. Get_Texture shows the placeholder, takes slot 0 and
// sends the request; the completion only fills the cache; Http_Textur_Process then puts the
// texture on the sprite, sets its rectangle to the picture's 50 by 50 and frees the slot.
TEST_F(Social_Test, GoodPictureIsCachedUnderItsIdAndPutOnTheSpriteNextFrame) {
    eng::Sprite* s = Sprite();
    g_Resource.Get_Texture(s, "1001");
    EXPECT_EQ(s->frameName(), "no_photo.png");
    ASSERT_EQ(Requests(), 1);
    EXPECT_EQ(http_->requests()[0].url, "http://pictures.test/1001/picture?type=square");
    EXPECT_EQ(http_->requests()[0].tag, "1001");
    EXPECT_EQ(http_->requests()[0].method, eng::HttpRequest::Method::Get);
    EXPECT_TRUE(g_Resource.Get_Picture_Slot(0).In_Use());

    ASSERT_TRUE(http_->reply("/1001/", 200, Png_Bytes(50, 50)));
    step();  // the completion runs: cache only
    ASSERT_NE(eng::rt().textures().find("1001"), nullptr);
    EXPECT_EQ(s->texture(), nullptr);
    g_Resource.Http_Textur_Process(0.016f);
    EXPECT_EQ(s->texture(), eng::rt().textures().find("1001"));
    EXPECT_EQ(s->textureRect().w, 50);
    EXPECT_EQ(s->textureRect().h, 50);
    EXPECT_FALSE(g_Resource.Get_Picture_Slot(0).In_Use());

    // Asked again: shown at once, no download, no slot.
    eng::Sprite* again = Sprite();
    g_Resource.Get_Texture(again, "1001");
    EXPECT_EQ(again->texture(), eng::rt().textures().find("1001"));
    EXPECT_EQ(Requests(), 1);
    // The search had moved on to slot 1, so that is the one a needless second download would have
    // taken.
    EXPECT_FALSE(g_Resource.Get_Picture_Slot(1).In_Use());
}

TEST_F(Social_Test, BadBodiesLeaveNoPhoto) {
    // Each body breaks one rule. Forty bytes of a PNG still hold its signature and header, 33
    // bytes together, but not the whole image. The 404 carries a valid picture, so the status
    // alone must reject it, and the last body is a valid picture pushed past the byte limit by its
    // padding.
    const struct {
        const char* what;
        long status;
        std::string body;
    } cases[] = {
        {"not a picture", 200, "<html>nope</html>"},
        {"empty", 200, ""},
        {"truncated png", 200, Png_Bytes(8, 8).substr(0, 40)},
        {"error page with a picture", 404, Png_Bytes(8, 8)},
        {"too large a picture", 200, Png_Bytes(1100, 4)},
        {"too many bytes", 200, Png_Bytes(4, 4) + std::string(CResource::PICTURE_MAX_BYTES, 'x')},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A separate id per case keeps the reply and the cache lookup from matching an earlier
        // one.
        const std::string id = "77" + std::to_string(n++);
        eng::Sprite* s = Sprite();
        g_Resource.Get_Texture(s, id.c_str());
        ASSERT_TRUE(http_->reply(id, c.status, c.body)) << c.what;
        step();
        g_Resource.Http_Textur_Process(0);
        EXPECT_EQ(eng::rt().textures().find(id), nullptr) << c.what;
        EXPECT_EQ(s->frameName(), "no_photo.png") << c.what;
    }
    // No answer at all.
    eng::Sprite* s = Sprite();
    g_Resource.Get_Texture(s, "999");
    ASSERT_TRUE(http_->fail("999"));
    step();
    g_Resource.Http_Textur_Process(0);
    EXPECT_EQ(s->frameName(), "no_photo.png");
}

TEST_F(Social_Test, DestroyedSpriteFreesItsSlotAndIsNeverTouched) {
    eng::Sprite* gone = eng::Sprite::make();
    gone->retain();
    g_Resource.Get_Texture(gone, "555");
    gone->release();  // its popup went away while the download ran
    // Draining drops references still waiting in the pool, so the sprite is really destroyed
    // before the reply arrives. The picture is still cached for later use.
    eng::autorelease::drain();
    ASSERT_TRUE(http_->reply("555", 200, Png_Bytes(10, 10)));
    step();
    g_Resource.Http_Textur_Process(0);
    EXPECT_FALSE(g_Resource.Get_Picture_Slot(0).In_Use());
    EXPECT_NE(eng::rt().textures().find("555"), nullptr);
}

TEST_F(Social_Test, ReusedSpriteShowsOnlyItsLatestFriend) {
    eng::Sprite* s = Sprite();
    g_Resource.Get_Texture(s, "1");
    g_Resource.Get_Texture(s, "2");
    // The older request is answered first, while the sprite already waits for friend 2. Picture 1
    // may not show up even briefly.
    ASSERT_TRUE(http_->reply("/1/", 200, Png_Bytes(4, 4)));
    step();
    g_Resource.Http_Textur_Process(0);
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->frameName(), "no_photo.png");
    ASSERT_TRUE(http_->reply("/2/", 200, Png_Bytes(6, 6)));
    step();
    g_Resource.Http_Textur_Process(0);
    EXPECT_EQ(s->texture(), eng::rt().textures().find("2"));
}

TEST_F(Social_Test, SlotSearchWrapsAndAFullTableDropsTheRequest) {
    // Fill all 128 slots with downloads that never finish.
    for (int i = 0; i < CResource::PICTURE_SLOTS; ++i) g_Resource.Get_Texture(Sprite(), std::to_string(i).c_str());
    // Slots 0 to 127 were handed out in order, and the position after the last wraps to 0. The
    // next request finds none free and is not sent, so the total stays at 128.
    EXPECT_EQ(g_Resource.Get_Picture_Slot_Next(), 0);
    eng::Sprite* late = Sprite();
    late->setFrame("no_photo.png");
    g_Resource.Get_Texture(late, "9000");
    EXPECT_EQ(Requests(), CResource::PICTURE_SLOTS);

    // Slots 0..126 done, slot 127 still waiting, slot 3's sprite gone: next is 127, taken.
    for (int i = 0; i < 127; ++i) ASSERT_TRUE(http_->reply("/" + std::to_string(i) + "/", 200, Png_Bytes(2, 2)));
    step();
    g_Resource.Http_Textur_Process(0);
    for (int i = 0; i < 127; ++i) g_Resource.Get_Texture(Sprite(), ("w" + std::to_string(i)).c_str());
    // 0..126 taken again by w0..w126; free slot 3 by dropping its sprite.
    eng::Sprite* third = held_[CResource::PICTURE_SLOTS + 1 + 3];
    // The held sprites are 128 from the first round, then the late one, then w0, w1 and so on.
    // Index 128 + 1 + 3 is therefore the sprite of w3, which sits in slot 3.
    EXPECT_EQ(g_Resource.Get_Picture_Slot(3).m_Sprite.get(), third);
    g_Resource.Get_Texture(third, "bad/id");  // the sprite moves on: its slot is freed
    EXPECT_FALSE(g_Resource.Get_Picture_Slot(3).In_Use());
    EXPECT_EQ(g_Resource.Get_Picture_Slot_Next(), 127);
    ASSERT_TRUE(g_Resource.Get_Picture_Slot(127).In_Use());
    // The search starts at 127, finds it taken, wraps past 0, 1 and 2 and takes 3, which leaves
    // the position at 4.
    g_Resource.Get_Texture(Sprite(), "after");
    EXPECT_TRUE(g_Resource.Get_Picture_Slot(3).In_Use());
    EXPECT_EQ(g_Resource.Get_Picture_Slot_Next(), 4);
}

}  // namespace
}  // namespace test
