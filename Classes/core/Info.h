// The player's saved state and the run-time flags the scenes share; one program-wide g_Info.
#pragma once

#include <cstdint>

#include "Option.h"
#include "engine/types.h"

// How the last stage ended.
constexpr int32_t GAME_RESULT_TYPE_NONE = 0;
constexpr int32_t GAME_RESULT_TYPE_SUCCESS = 1;
constexpr int32_t GAME_RESULT_TYPE_FAIL = 2;
constexpr int32_t GAME_RESULT_TYPE_EXIT = 3;  // quit from the pause popup

// One stage's saved record.
struct Save_Map_Info {
    uint8_t m_Rank;  // best stars 0..3
    uint8_t m_Pad;
    uint16_t m_Move_Count;  // moves played on the stage
    int32_t m_Score;        // best score

    Save_Map_Info() : m_Rank(0), m_Pad(0), m_Move_Count(0), m_Score(0) {}
};

// The backend's copy of the save, delivered by the host.
struct Save_Server_Info {
    static const int STAGE_COUNT = 420;
    static const int TEXT_SIZE = 16;

    int32_t m_Stage;
    int32_t m_Item_Color, m_Item_Move, m_Item_Special;
    int32_t m_Item_Hammer, m_Item_Hammer_Cross, m_Item_Hammer_Color, m_Item_Tong;
    int32_t m_Jewel;  // plain, not masked
    int32_t m_Heart;
    char m_Text_1[TEXT_SIZE];  // the coupon text
    char m_Text_2[TEXT_SIZE];  // the saved gift code
    int32_t m_Rank[STAGE_COUNT];
    int32_t m_Score[STAGE_COUNT];

    Save_Server_Info();
};

class Info {
public:
    static const int STAGE_COUNT = 420;
    static const int HEART_MAX = 5;
    static const int HEART_SECONDS = 1800;
    // The longest unlimited-hearts period the game sells or gives (the sale packages, the
    // event's top prize): no period on file runs longer.
    static const int HEART_INFINITY_MAX = 7200;
    static const int HELP_COUNT = 17;
    static const int PRICE_COUNT = 7;
    static const int CODE_SIZE = 16;
    static const int NOTICE_SIZE = 128;
    static const int UUID_SIZE = 13;
    static const int USER_ID_SIZE = 64;
    static const int ROOT_FILE_SIZE = 3408;

    // Where the player's own social user id comes from (entry 0 of the friend list); null
    // or "NONE" when nobody is signed in.
    using Player_Id_Source = const char* (*)();

    Info();
    ~Info();

    // ---- life cycle, "root.txt", "id.txt" ----
    void Init();
    void Load();
    void Save();
    void Reset();
    void Reset_Stage();
    void Exit();
    const char* Get_UUID();

    Option* Get_Option() { return &m_Option; }

    // ---- core values ----
    void Set_Stage(int32_t stage) { m_Stage = stage; }
    int32_t Get_Stage() const { return m_Stage; }
    void Set_Jewel(int32_t jewels);
    int32_t Get_Jewel() const;
    void Set_Heart(int32_t hearts) { m_Heart = hearts > HEART_MAX ? HEART_MAX : hearts; }
    int32_t Get_Heart() const { return m_Heart; }
    void Set_Stage_Select(int32_t stage) { m_Stage_Select = stage; }
    int32_t Get_Stage_Select() const { return m_Stage_Select; }
    void Set_Result_Last(int32_t result) { m_Result_Last = result; }
    int32_t Get_Result_Last() const { return m_Result_Last; }
    void Set_Rank_Last(uint8_t rank) { m_Rank_Last = rank; }
    uint8_t Get_Rank_Last() const { return m_Rank_Last; }
    void Set_Score_Last(int32_t score) { m_Score_Last = score; }
    int32_t Get_Score_Last() const { return m_Score_Last; }
    void Set_Finish(int32_t finish) { m_Finish = finish; }
    int32_t Get_Finish() const { return m_Finish; }
    void Set_Review(int32_t review) { m_Review = review; }
    int32_t Get_Review() const { return m_Review; }

    // Stage records; a stage outside 0..419 reads 0 and writes nothing.
    uint8_t Get_Map_Rank(uint16_t stage) const;
    void Set_Map_Rank(uint16_t stage, uint8_t rank);
    uint16_t Get_Map_Move_Count(uint16_t stage) const;
    void Set_Map_Move_Count(uint16_t stage, uint16_t moves);
    int32_t Get_Map_Score(uint16_t stage) const;
    void Set_Map_Score(uint16_t stage, int32_t score);
    Save_Map_Info* Get_SAVE_MAP_INFO(int32_t stage);
    int32_t Get_Star_CHAR(int32_t chapter) const;
    int32_t Get_Star_Total() const;

    // Boosters and items
    void Set_Item_Color_Count(int32_t n) { m_Item_Color_Count = n; }
    int32_t Get_Item_Color_Count() const { return m_Item_Color_Count; }
    void Set_Item_Move_Count(int32_t n) { m_Item_Move_Count = n; }
    int32_t Get_Item_Move_Count() const { return m_Item_Move_Count; }
    void Set_Item_Special_Count(int32_t n) { m_Item_Special_Count = n; }
    int32_t Get_Item_Special_Count() const { return m_Item_Special_Count; }
    void Set_Item_Color_CHK(bool on) { m_Item_Color_CHK = on; }
    bool Get_Item_Color_CHK() const { return m_Item_Color_CHK; }
    void Set_Item_Move_CHK(bool on) { m_Item_Move_CHK = on; }
    bool Get_Item_Move_CHK() const { return m_Item_Move_CHK; }
    void Set_Item_Special_CHK(bool on) { m_Item_Special_CHK = on; }
    bool Get_Item_Special_CHK() const { return m_Item_Special_CHK; }
    void Set_Item_Hammer_Count(int32_t n) { m_Item_Hammer_Count = n; }
    int32_t Get_Item_Hammer_Count() const { return m_Item_Hammer_Count; }
    void Set_Item_Hammer_Cross_Count(int32_t n) { m_Item_Hammer_Cross_Count = n; }
    int32_t Get_Item_Hammer_Cross_Count() const { return m_Item_Hammer_Cross_Count; }
    void Set_Item_Hammer_Color_Count(int32_t n) { m_Item_Hammer_Color_Count = n; }
    int32_t Get_Item_Hammer_Color_Count() const { return m_Item_Hammer_Color_Count; }
    void Set_Item_Tong_Count(int32_t n) { m_Item_Tong_Count = n; }
    int32_t Get_Item_Tong_Count() const { return m_Item_Tong_Count; }

    eng::Color4 Get_BG_Color4() const;
    eng::Color3 Get_BG_Color3() const;

    // ---- side files ----
    void Load_Event();
    void Save_Event();
    void Set_Event_Start(bool on) { m_Event_Start = on; }
    bool Get_Event_Start() const { return m_Event_Start; }
    void Set_Event_Num(uint32_t num) { m_Event_Num = num; }
    uint32_t Get_Event_Num() const { return m_Event_Num; }
    void Set_Event_Play(bool on) { m_Event_Play = on; }
    bool Get_Event_Play() const { return m_Event_Play; }
    void Set_Event_Stage(int32_t stage) { m_Event_Stage = stage; }
    int32_t Get_Event_Stage() const { return m_Event_Stage; }
    void Set_Event_Win_Count(int32_t n) { m_Event_Win_Count = n; }
    int32_t Get_Event_Win_Count() const { return m_Event_Win_Count; }

    void Load_Bonus();
    void Save_Bonus();
    void Set_CHK_Bonus_Item_Color(uint8_t on) { m_CHK_Bonus_Item[0] = on; }
    uint8_t Get_CHK_Bonus_Item_Color() const { return m_CHK_Bonus_Item[0]; }
    void Set_CHK_Bonus_Item_Move(uint8_t on) { m_CHK_Bonus_Item[1] = on; }
    uint8_t Get_CHK_Bonus_Item_Move() const { return m_CHK_Bonus_Item[1]; }
    void Set_CHK_Bonus_Item_Special(uint8_t on) { m_CHK_Bonus_Item[2] = on; }
    uint8_t Get_CHK_Bonus_Item_Special() const { return m_CHK_Bonus_Item[2]; }
    void Set_CHK_Bonus_Item_Hammer(uint8_t on) { m_CHK_Bonus_Item[3] = on; }
    uint8_t Get_CHK_Bonus_Item_Hammer() const { return m_CHK_Bonus_Item[3]; }
    void Set_CHK_Bonus_Item_Hammer_Cross(uint8_t on) { m_CHK_Bonus_Item[4] = on; }
    uint8_t Get_CHK_Bonus_Item_Hammer_Cross() const { return m_CHK_Bonus_Item[4]; }
    void Set_CHK_Bonus_Item_Hammer_Color(uint8_t on) { m_CHK_Bonus_Item[5] = on; }
    uint8_t Get_CHK_Bonus_Item_Hammer_Color() const { return m_CHK_Bonus_Item[5]; }
    void Set_CHK_Bonus_Item_Tong(uint8_t on) { m_CHK_Bonus_Item[6] = on; }
    uint8_t Get_CHK_Bonus_Item_Tong() const { return m_CHK_Bonus_Item[6]; }

    void Load_Gift();
    void Save_Gift();
    bool CHK_Gift() const;
    void Load_Coupon();
    void Save_Coupon();
    bool CHK_Coupon() const;

    float Load_HI();
    float Save_HI(int32_t seconds);
    // A period bought at `paidAt`: it ends `seconds` after the payment (or later, when a running
    // one does), so giving it twice gives nothing more.
    float Save_HI_Paid(int64_t paidAt, int32_t seconds);
    bool Is_HI() const { return m_Heart_Infinity_Time > 0; }
    void Set_Heart_Infinity_Time(float seconds) { m_Heart_Infinity_Time = seconds; }
    float Get_Heart_Infinity_Time() const { return m_Heart_Infinity_Time; }

    void Load_Help();
    void Save_Help();
    void Set_Help(int32_t help, uint8_t on);
    uint8_t Get_Help(int32_t help) const;

    void Save_Heart(long offsetSeconds);
    // The start second of the running refill period, never later than now; 0 when unknown.
    long Load_Heart();

    void Get_Daily_CHK();
    bool Get_Daily_Event();
    bool Get_Daily_Package();
    bool Get_Daily_Friend();
    void CHK_Daily_Bonus();
    // The day of the cycle due today (1..7), 0 when none is due or it has been taken.
    int32_t Get_Daily_Bonus() const { return m_Daily_Bonus; }
    // The day's reward has been credited (into the state in memory): the day counts as taken
    // from the next save on, which carries it; "Bonus.txt" is written after that save.
    void Take_Daily_Bonus();

    // ---- backend copy, remote values, prices, timers, achievements ----
    void Set_SAVE_SERVER_INFO(const Save_Server_Info& info);
    bool Is_SAVE_SERVER_INFO() const { return m_Server_Info_Received; }
    const Save_Server_Info& Get_SAVE_SERVER_INFO() const { return m_Server_Info; }
    void Set_Player_Id_Source(Player_Id_Source source) { m_Player_Id_Source = source; }
    void CHK_SAVE_DATA();
    void CHK_SAVE_ONCE();
    // True once after the comparison replaced the device's save (a backend copy that came after
    // Start is compared on the world map): the scene on screen shows the new state.
    bool Take_Save_Replaced();

    void GameSparks(int32_t serverTime, const char* couponKr, const char* couponEn, int32_t percent1, int32_t percent2,
                    int32_t percent3, int32_t percent4, int32_t percent5, int32_t packageStat, int32_t packageEnd,
                    const char* giftCode, int32_t giftType, int32_t giftCount, int32_t giftEnd, int32_t eventStat,
                    int32_t eventEnd);
    int32_t GS_Jewel_Percent(int32_t pack) const;
    void Make_Timer();

    void Set_Price(const char* pack0, const char* pack1, const char* pack2, const char* pack3, const char* pack4,
                   const char* special, const char* premium);
    const char* Get_Price_Item(int32_t pack);
    const char* Get_Price_Specail();
    const char* Get_Price_Premium();
    int32_t Get_SHOP_JEWEL_COUNT(int32_t pack) const;

    const char* Get_Coupon_Msg_kr() const { return m_Coupon_Msg_kr; }
    const char* Get_Coupon_Msg_en() const { return m_Coupon_Msg_en; }
    void Set_Coupon_Day(const char* text);
    const char* Get_Coupon_Day() const { return m_Coupon_Day; }
    const char* Get_Gift_Code() const { return m_Gift_Code_Saved; }
    float Get_Server_Time() const { return static_cast<float>(m_Server_Time); }

    void Set_Cafe(int32_t n) { m_Cafe = n; }
    int32_t Get_Cafe() const { return m_Cafe; }
    void Set_Package(int32_t n) { m_Package = n; }
    int32_t Get_Package() const { return m_Package; }
    void Set_Gift(int32_t n) { m_Gift = n; }
    int32_t Get_Gift() const { return m_Gift; }
    int32_t Get_Gift_Count() const { return m_Gift_Count_Offer; }
    void Set_Cafe_Time(double s) { m_Cafe_Time = s; }
    double Get_Cafe_Time() const { return m_Cafe_Time; }
    void Set_Package_Time(double s) { m_Package_Time = s; }
    double Get_Package_Time() const { return m_Package_Time; }
    void Set_Gift_Time(double s) { m_Gift_Time = s; }
    double Get_Gift_Time() const { return m_Gift_Time; }

    void Achievement();

    void Set_On_Popup_Play(bool on) { m_On_Popup_Play = on; }
    bool Get_On_Popup_Play() const { return m_On_Popup_Play; }
    void Set_Start(bool on) { m_Start = on; }
    bool Get_Start() const { return m_Start; }
    void Set_Main(bool on) { m_Main = on; }
    bool Get_Main() const { return m_Main; }
    void Set_New_Stage(bool on) { m_New_Stage = on; }
    bool Get_New_Stage() const { return m_New_Stage; }
    void Set_Sale_Continue(uint8_t on) { m_Sale_Continue = on; }
    uint8_t Get_Sale_Continue() const { return m_Sale_Continue; }
    void Set_Google_Login_Auto(uint8_t on) { m_Google_Login_Auto = on; }
    uint8_t Get_Google_Login_Auto() const { return m_Google_Login_Auto; }
    void Set_Full_ADMob(int32_t on) { m_Full_ADMob = on; }
    int32_t Get_Full_ADMob() const { return m_Full_ADMob; }
    int32_t Get_CHAR_Jewel() const { return m_CHAR_Jewel; }

private:
    void Push_Save() const;
    void Take_Backend_Copy();
    void Reset_Progress();
    void Write_Daily_Bonus_File();
    void Write_HI(int32_t start, int32_t end);

    Option m_Option;
    int32_t m_Stage;
    int32_t m_Jewel;  // masked
    int32_t m_Heart;
    Save_Map_Info m_Map[STAGE_COUNT];

    uint8_t m_Event_Start;
    uint32_t m_Event_Num;
    uint8_t m_Event_Play;
    int32_t m_Event_Stage;
    int32_t m_Event_Win_Count;

    float m_Heart_Infinity_Time;
    // A period that could not be written: the next save tries again.
    bool m_HI_Unsaved;
    int32_t m_HI_Start, m_HI_End;
    char m_Price[PRICE_COUNT][CODE_SIZE];
    uint8_t m_On_Popup_Play;

    int32_t m_Stage_Select;
    int32_t m_Result_Last;
    uint8_t m_Rank_Last;
    int32_t m_Score_Last;
    int32_t m_Finish;
    int32_t m_Review;

    uint8_t m_Start;
    uint8_t m_Main;
    uint8_t m_New_Stage;
    int32_t m_CHAR_Jewel;
    int32_t m_Full_ADMob;
    uint8_t m_Help[HELP_COUNT];
    uint8_t m_Daily[3];  // event notice, package offer, send-hearts reminder
    uint8_t m_Daily_Bonus;
    uint32_t m_Daily_Bonus_Today;    // yyyymmdd of the check that made a day due
    uint32_t m_Daily_Bonus_Mark;     // yyyymmdd of the last day credited, carried by "root.txt"
    uint8_t m_Daily_Bonus_To_Write;  // the counter "Bonus.txt" gets once the credit is saved
    uint8_t m_Google_Login_Auto;
    uint8_t m_Sale_Continue;

    int32_t m_Item_Color_Count, m_Item_Move_Count, m_Item_Special_Count;
    bool m_Item_Color_CHK, m_Item_Move_CHK, m_Item_Special_CHK;
    int32_t m_Item_Hammer_Count, m_Item_Hammer_Cross_Count, m_Item_Hammer_Color_Count, m_Item_Tong_Count;

    int32_t m_SHOP_JEWEL_COUNT[5];
    uint8_t m_CHK_Bonus_Item[7];

    // Kept in 64 bits in memory; the wire and the files stay 32-bit.
    int64_t m_Server_Time;
    int64_t m_Config_Time;
    char m_Coupon_Msg_kr[NOTICE_SIZE];
    char m_Coupon_Msg_en[NOTICE_SIZE];
    int32_t m_Jewel_Percent[5];
    int32_t m_Package_Sell_Stat;
    int32_t m_Package_End_Time;
    char m_Gift_Code_Saved[CODE_SIZE];
    char m_Gift_Code[CODE_SIZE];
    int32_t m_Gift_Type, m_Gift_Count, m_Gift_End_Time, m_Event_State, m_Event_End_Time;
    char m_Coupon_Day[NOTICE_SIZE];
    char m_Coupon_Saved[CODE_SIZE];
    char m_Coupon_Code[CODE_SIZE];

    Save_Server_Info m_Server_Info;
    bool m_Server_Info_Received;
    int32_t m_Sync_Done;
    bool m_Sync_Waiting;  // Start found no backend copy: compare it the moment it arrives
    bool m_Compared;      // this account's copy has been compared: pushes may go
    bool m_Save_Replaced;
    Player_Id_Source m_Player_Id_Source;

    int32_t m_Cafe;
    double m_Cafe_Time;
    int32_t m_Package;
    double m_Package_Time;
    int32_t m_Gift;
    int32_t m_Gift_Count_Offer;
    double m_Gift_Time;

    char m_UUID[UUID_SIZE];
};

extern Info g_Info;
