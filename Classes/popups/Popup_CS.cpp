/*
 * Runs a small question-and-answer popup that posts the device id and a game id to the reward
 * server and credits the number it sends back. Set_Visible opens it in STAGE_ASK, Callback_OK
 * starts the request, and onHttpQuorvanCompleted moves it on to STAGE_FAIL or STAGE_REWARD;
 * entering STAGE_REWARD is what credits the jewels. m_Request holds off both buttons while a reply
 * is awaited. Init_Popup_CS has to come before the first opening, because the panel is then built
 * on the host's layer.
 */
#include "Popup_CS.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include "Game_Settings.h"
#include "Info.h"
#include "Menu_Ex.h"
#include "Popup_Host.h"
#include "Popup_Option.h"
#include "Popup_Util.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace {
using namespace Popup_Util;

const char kPath[] = "/QuorvanGameData/GameReward.aspx";
const char kTag[] = "PST";
constexpr size_t kUUID_Length = 12;
constexpr size_t kGame_Id_Max = 20;

// Takes exactly 12 characters out of 0-9 and A-Z; null, lower case or any other length fails.
// Nothing accepted here can contain '&' or '=' and break up the form body.
bool Is_Device_Id(const char* id) {
    if (!id || std::strlen(id) != kUUID_Length) return false;
    for (size_t i = 0; i < kUUID_Length; ++i) {
        const char c = id[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Takes 1 to 20 ASCII digits, so the id also goes into the form body without escaping.
bool Is_Game_Id(const std::string& id) {
    if (id.empty() || id.size() > kGame_Id_Max) return false;
    for (char c : id) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}
}  // namespace

Popup_CS::Popup_CS() = default;

Popup_CS::~Popup_CS() = default;

void Popup_CS::Init_Popup_CS(Main_Popup_Host* host, Popup_Option* owner) {
    m_pHost = host;
    m_pOwner = owner;
    m_pFrame_Cache = &eng::rt().frames();
}

void Popup_CS::Build() {
    m_pPanel = Make_Panel(m_pHost ? m_pHost->Get_Popup_Layer() : nullptr, 100, 420, 320, eng::Vec2(240, 400), 0);
    m_pTitle = Make_Label(m_pPanel, Text(156), 22, eng::Color3::white(), eng::Vec2(0.5f, 0.5f), eng::Vec2(210, 313));
    m_pBody = Make_Label(m_pPanel, Text(157), 22, kText_Brown, eng::Vec2(0.5f, 1), eng::Vec2(210, 240));
    m_pBody->setAlignment(eng::HAlign::Center);

    Popup_CS* self = this;
    m_pClose = Make_Item("btn_x.png", [self](eng::Node* sender) { self->Callback_Close(sender); });
    m_pClose->setPosition(405, 320);
    m_pOK = Make_Item("btn_yellow.png", [self](eng::Node* sender) { self->Callback_OK(sender); });
    m_pOK->setPosition(210, 60);
    Make_Sprite(m_pOK, "icon_btn_check.png", eng::Vec2(90, 35));
    m_pMenu = Menu_Ex::create(m_pClose, m_pOK, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 0);
}

void Popup_CS::Set_Visible(bool show) {
    // A call that changes nothing stops here, so the owner is not hidden or shown twice and a
    // second open does not throw away the current stage.
    if (show == Get_Visible()) return;
    if (show && !m_pPanel) Build();
    if (!m_pPanel) return;
    m_pMenu->setVisible(show);
    m_pMenu->setEnabled(show);
    m_pPanel->setVisible(show);
    if (show) {
        // The panel is kept between openings, so the title text is fetched again and the stage
        // goes back to STAGE_ASK, clearing an earlier failure or reward page.
        m_pTitle->setText(Text(156));
        Set_Stage(STAGE_ASK);
        Pop_In(m_pPanel, 0.3f, 0.8f);
    }
    if (!m_pOwner) return;
    if (show) {
        m_pOwner->Set_Hide();
    } else {
        m_pOwner->Set_Show();
    }
}

bool Popup_CS::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

// More than a change of page: each entry into STAGE_REWARD credits m_Amount again, so call it once
// per reply with m_Amount already set. Before Build it does nothing and leaves m_Stage as it was.
void Popup_CS::Set_Stage(int stage) {
    if (!m_pPanel) return;
    m_Stage = stage;
    switch (stage) {
        case STAGE_ASK:
            m_pBody->setVisible(true);
            m_pBody->setText(Text(157));
            if (m_pJewel) m_pJewel->setVisible(false);
            if (m_pAmount) m_pAmount->setVisible(false);
            break;
        // Changes the text only and relies on STAGE_ASK having made the body visible.
        case STAGE_FAIL: m_pBody->setText(Text(158)); break;
        case STAGE_REWARD:
            m_pBody->setVisible(false);
            // Made at the first reward and reused later. The icon ends at x 209 and the number
            // starts at x 211, so the pair meets at the middle of the 420 wide panel however many
            // digits there are.
            if (!m_pJewel) {
                m_pJewel = Make_Sprite(m_pPanel, "icon_jewel.png", eng::Vec2(209, 180), 1);
                m_pJewel->setAnchor(1, 0.5f);
                m_pAmount = Make_Label(m_pPanel, "", 28, kText_Brown, eng::Vec2(0, 0.5f), eng::Vec2(211, 180), 1);
            }
            m_pJewel->setVisible(true);
            m_pAmount->setVisible(true);
            m_pAmount->setText(Number(m_Amount));
            // A negative amount is a deduction; the count never goes below 0.
            g_Info.Set_Jewel(Jewels_Plus(m_Amount));
            // Read back from g_Info, so the host shows the new total and not the reward alone.
            if (m_pHost) m_pHost->Set_Jewel(g_Info.Get_Jewel());
            g_Info.Save();
            break;
        default: break;
    }
}

void Popup_CS::Callback_OK(eng::Node*) {
    // A second tap while the reply is awaited would otherwise send a second request.
    if (m_Request) return;
    Play_Button();
    m_Amount = 0;
    // After a failure or a reward, OK just closes; asking again takes a new opening, which returns
    // to STAGE_ASK.
    if (m_Stage != STAGE_ASK) {
        Set_Visible(false);
        return;
    }
    Send_Request();
}

void Popup_CS::Callback_Close(eng::Node*) {
    if (m_Request) return;
    Play_Button();
    Set_Visible(false);
}

// Device id "ABCDEF012345" with game id "42" gives the body "idx=ABCDEF012345&gameid=42". When it
// returns false, neither output has been written.
bool Popup_CS::Make_Request(const char* uuid, std::string* url, std::string* body) {
    const Game_Settings& settings = Get_Game_Settings();
    if (!Is_Device_Id(uuid) || !Is_Game_Id(settings.Reward_Game_Id)) return false;
    char text[BODY_SIZE];
    const int n = std::snprintf(text, sizeof text, "idx=%s&gameid=%s", uuid, settings.Reward_Game_Id.c_str());
    // snprintf returns the length it wanted to write, so n at or above the buffer size means the
    // text was cut. The longest valid body is 4 + 12 + 8 + 20 = 44 bytes, well inside BODY_SIZE.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof text) return false;
    body->assign(text, static_cast<size_t>(n));
    *url = "http://" + settings.Reward_Host + ":" + std::to_string(settings.Reward_Port) + kPath;
    return true;
}

void Popup_CS::Send_Request() {
    eng::HttpRequest request;
    // Fails before m_Request is raised, so the buttons keep working on the failure page.
    if (!Make_Request(g_Info.Get_UUID(), &request.url, &request.body)) {
        eng::log("===>> Popup_CS : no valid device id or game id, nothing sent");
        Set_Stage(STAGE_FAIL);
        return;
    }
    request.method = eng::HttpRequest::Method::Post;
    request.tag = kTag;
    // Raised before the send: a reply delivered from inside send would clear it first, and raising
    // it afterwards would lock both buttons.
    m_Request = 1;
    // The reply may come after the world map, and this popup with it, has gone.
    eng::Weak<Popup_CS> self(this);
    eng::Http* client = &eng::rt().http();
    client->send(request, [self, client](const eng::HttpResponse& response) {
        Popup_CS* popup = self.get();
        if (!popup) {
            eng::log("===>> Popup_CS : reward reply after the popup had gone, dropped");
            return;
        }
        popup->onHttpQuorvanCompleted(client, response);
    });
}

// Reads no further than size, so the body needs no closing zero. " -25abc" gives -25, and an empty
// body or "abc" gives 0.
bool Popup_CS::Read_Amount(const uint8_t* data, size_t size, int32_t* amount) {
    size_t i = 0;
    while (i < size && std::isspace(data[i])) ++i;
    bool negative = false;
    if (i < size && (data[i] == '+' || data[i] == '-')) {
        negative = data[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < size && data[i] >= '0' && data[i] <= '9'; ++i) {
        value = value * 10 + (data[i] - '0');
        // Stops long before int64_t could overflow, yet lets 2147483648 through, because with a
        // minus sign that is INT32_MIN.
        if (value > static_cast<int64_t>(INT32_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return false;
    *amount = static_cast<int32_t>(value);
    return true;
}

void Popup_CS::onHttpQuorvanCompleted(eng::Http*, const eng::HttpResponse& response) {
    // Cleared ahead of the checks, so whichever way the reply turns out the buttons work again.
    m_Request = 0;
    m_Amount = 0;
    if (!response.exists || response.status != 200) {
        eng::log("===>> Popup_CS : reward request failed (status %ld)", response.status);
        Set_Stage(STAGE_FAIL);
        return;
    }
    int32_t amount = 0;
    if (!Read_Amount(response.body.data(), response.body.size(), &amount)) {
        eng::log("===>> Popup_CS : reward reply out of range, nothing credited");
        Set_Stage(STAGE_FAIL);
        return;
    }
    // Covers a plain 0 as well as a body that does not start with a number, such as an HTML page.
    if (amount == 0) {
        Set_Stage(STAGE_FAIL);
        return;
    }
    if (amount > AMOUNT_MAX || amount < -AMOUNT_MAX) {
        eng::log("===>> Popup_CS : reward reply of %d jewels is beyond %d, refused", amount, AMOUNT_MAX);
        Set_Stage(STAGE_FAIL);
        return;
    }
    // Has to be set before Set_Stage, which shows and credits m_Amount.
    m_Amount = amount;
    Set_Stage(STAGE_REWARD);
}
