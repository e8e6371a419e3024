// Asks the publisher's reward server for the reward waiting for this device's user id and
// credits the jewels it answers. A sub-popup of the options screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Purchase_Ledger.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sprite.h"

namespace eng {
class Http;
struct HttpResponse;
}  // namespace eng

class Main_Popup_Host;
class Popup_Option;
class Menu_Ex;

class Popup_CS : public eng::Layer {
public:
    static constexpr int STAGE_ASK = 0;
    static constexpr int STAGE_FAIL = 1;
    static constexpr int STAGE_REWARD = 2;
    static constexpr size_t BODY_SIZE = 128;
    // The reply comes over plain HTTP with no credential: no more than one store purchase can
    // credit is taken from it, either way.
    static constexpr int32_t AMOUNT_MAX = Purchase_Ledger::JEWELS_MAX;

    Popup_CS();
    ~Popup_CS() override;

    void Init_Popup_CS(Main_Popup_Host* host, Popup_Option* owner);
    void Set_Visible(bool show);
    bool Get_Visible() const;
    void Set_Stage(int stage);
    void Callback_OK(eng::Node* sender);
    void Callback_Close(eng::Node* sender);
    // The reply of the reward request, on the main thread.
    void onHttpQuorvanCompleted(eng::Http* client, const eng::HttpResponse& response);

    // The request as it goes on the wire; false (nothing to send) for a device id or a game id
    // the server must not be given.
    static bool Make_Request(const char* uuid, std::string* url, std::string* body);
    // The reply body's leading decimal integer (white space, an optional sign, digits); false
    // when it does not fit 32 bits. No digits read as 0.
    static bool Read_Amount(const uint8_t* data, size_t size, int32_t* amount);

    int Get_Stage() const { return m_Stage; }
    bool Get_Request_Out() const { return m_Request != 0; }
    int32_t Get_Amount() const { return m_Amount; }

    // Inspection (tests).
    eng::Sprite* Get_Panel() const { return m_pPanel; }
    eng::Label* Get_Title() const { return m_pTitle; }
    eng::Label* Get_Body() const { return m_pBody; }
    eng::Sprite* Get_Jewel_Icon() const { return m_pJewel; }
    eng::Label* Get_Amount_Label() const { return m_pAmount; }
    eng::MenuItem* Get_OK() const { return m_pOK; }
    eng::MenuItem* Get_Close() const { return m_pClose; }

    const char* typeName() const override { return "Popup_CS"; }

private:
    void Build();
    void Send_Request();

    eng::FrameStore* m_pFrame_Cache = nullptr;
    Main_Popup_Host* m_pHost = nullptr;
    Popup_Option* m_pOwner = nullptr;
    int m_Stage = STAGE_ASK;
    int m_Request = 0;
    eng::Sprite* m_pPanel = nullptr;
    Menu_Ex* m_pMenu = nullptr;
    eng::Label* m_pTitle = nullptr;
    eng::Label* m_pBody = nullptr;
    eng::Sprite* m_pJewel = nullptr;
    eng::Label* m_pAmount = nullptr;
    int32_t m_Amount = 0;

    eng::MenuItem* m_pOK = nullptr;
    eng::MenuItem* m_pClose = nullptr;
};
