/*
 * Runs a form in which a touch picks a field and a keypad edits its text. Init_Make_Box_Set builds
 * the nodes, and Set_Visible(true) copies the map header into the labels. From then on the label
 * texts are the working copy: Callback_Yes parses them back into the header, while Callback_No
 * leaves the header as it was. The index order of kFields, of the values in Set_Visible and of v
 * in Callback_Yes is the same, so a change to one must be made in all three.
 */
#include "Make_Box_Set.h"

#include <cstdio>

#include "Global_Func.h"
#include "Make_Widgets.h"
#include "Map_Info.h"
#include "Menu_Ex.h"
#include "Scene_Make.h"
#include "Stage_Map_Reader.h"
#include "engine/label.h"

namespace {

struct Field_Place {
    float x, y, w;
};

// Indices 0 to 5 are type and count pairs of the three targets (even is a type, odd a count), 6 is
// the colour count, 7 the moves and 8 to 10 the grade scores.
const Field_Place kFields[Make_Box_Set::kField_Count] = {{280, 770, 100}, {400, 770, 100}, {280, 720, 100}, {400, 720, 100},
                                                         {280, 670, 100}, {400, 670, 100}, {350, 620, 200}, {350, 570, 200},
                                                         {350, 520, 200}, {350, 470, 200}, {350, 420, 200}};

const char* const kCaptions[8] = {"클리어 조건 1", "클리어 조건 2", "클리어 조건 3", "블럭 수",
                                  "이동 횟 수",    "1 별 점수",     "2 별 점수",     "3 별 점수"};

const char* const kHints[4] = {"점수:10, 폭탄:(50:세로,51:가로,52:폭발,53:희귀)", "젤리종류: 1~6, 크래커:20, 무당벌래:140",
                               "와플1:90, 와플2:91, 딸기잼:40, 슈가:130", "사람과자:30, 캔디:100(유리에 같혀있다)"};

eng::Label* Text(eng::Node* parent, const char* text, eng::Color3 color, float x, float y) {
    eng::Label* l = eng::Label::make(text, "Arial", 22);
    l->setColor(color);
    l->setPosition(x, y);
    parent->addChild(l, 0);
    return l;
}

// Target 1 types that count with further targets beside them.
bool Allows_More_Targets(int32_t type) { return (type >= 1 && type <= 10) || (type >= 50 && type <= 54) || type == 140; }

int32_t Field_Value(const eng::Label* label) {
    // The 0 stands when Read_Decimal writes nothing.
    int32_t v = 0;
    Read_Decimal(label->text().c_str(), &v);
    return v;
}

}  // namespace

Make_Box_Set::Make_Box_Set() = default;

Make_Box_Set::~Make_Box_Set() = default;

void Make_Box_Set::Init_Make_Box_Set(eng::Node* host, Scene_Make* owner) {
    m_pOwner = owner;
    m_pBackdrop = make_ui::Backdrop(host);
    m_pPanel = eng::create<eng::Layer>();
    host->addChild(m_pPanel, 1000);

    for (int i = 0; i < kField_Count; ++i) {
        m_pField[i] = make_ui::Rect_Sprite(kFields[i].w, 32, make_ui::kGreen);
        m_pField[i]->setPosition(kFields[i].x, kFields[i].y);
        m_pPanel->addChild(m_pField[i], 0);
        m_pField_Label[i] = Text(m_pField[i], "0", eng::Color3::black(), kFields[i].w / 2, 16);
    }
    for (int c = 0; c < 8; ++c) {
        // Caption rows share the 50 step of the field rows: caption 3 lands at 770 - 150 = 620,
        // level with field 6.
        eng::Label* l = Text(m_pPanel, kCaptions[c], eng::Color3::white(), 50, 770 - 50 * static_cast<float>(c));
        // Anchoring at the left edge lines up captions of different lengths at x 50.
        l->setAnchor(0, 0.5f);
    }
    for (int h = 0; h < 4; ++h) Text(m_pPanel, kHints[h], eng::Color3::white(), 240, 370 - 25 * static_cast<float>(h));
    for (int d = 0; d < kKey_Count; ++d) {
        m_pKey[d] = make_ui::Rect_Sprite(52, 52, make_ui::kGreen);
        // Two rows of five digits with the reset key below: digit 7 sits at x 90 + 80 * 2 = 250, y
        // 150.
        if (d < 5) {
            m_pKey[d]->setPosition(90 + 80 * static_cast<float>(d), 230);
        } else if (d < 10) {
            m_pKey[d]->setPosition(90 + 80 * static_cast<float>(d - 5), 150);
        } else {
            m_pKey[d]->setPosition(240, 80);
        }
        m_pPanel->addChild(m_pKey[d], 0);
        char caption[8];
        std::snprintf(caption, sizeof caption, "%d", d);
        Text(m_pKey[d], d < 10 ? caption : "리셋", eng::Color3::black(), 26, 26);
    }

    // The callbacks capture this while the menu hangs under the host, so this object must live as
    // long as the menu can fire.
    eng::LabelItem* yes = make_ui::Text_Item("확인", 22, eng::Color3::white(), 50, 20, [this](eng::Node* s) { Callback_Yes(s); });
    eng::LabelItem* no = make_ui::Text_Item("취소", 22, eng::Color3::white(), 100, 20, [this](eng::Node* s) { Callback_No(s); });
    m_pMenu = Menu_Ex::create(yes, no, nullptr);
    m_pMenu->setAnchor(0, 0);
    m_pMenu->setPosition(0, 0);
    m_pPanel->addChild(m_pMenu, 1001);

    // Must come last, since it uses the backdrop, the panel and the menu built above.
    Set_Visible(false);
}

void Make_Box_Set::Set_Visible(bool visible) {
    Set_Run(visible);
    m_pPanel->setVisible(visible);
    m_pBackdrop->setVisible(visible);
    // Only opening reloads the fields, so text left from a cancelled session is overwritten here.
    // m_Selected is not reset and still names the last chosen field.
    if (!visible) return;
    const Map_Info* h = m_pOwner->Get_MAP_INFO();
    const int32_t values[kField_Count] = {h->Target[0].Type, h->Target[0].Count, h->Target[1].Type,   h->Target[1].Count,
                                          h->Target[2].Type, h->Target[2].Count, h->Block_Kind_Count, h->Moves,
                                          h->Grade_Score[0], h->Grade_Score[1],  h->Grade_Score[2]};
    for (int i = 0; i < kField_Count; ++i) {
        std::snprintf(g_STR_TEMP, sizeof g_STR_TEMP, "%d", values[i]);
        m_pField_Label[i]->setText(g_STR_TEMP);
    }
}

bool Make_Box_Set::Get_Visible() const { return m_pPanel && m_pPanel->visible(); }

void Make_Box_Set::Set_Run(bool run) {
    m_bRun = run;
    // The menu takes its touches apart from Touch_Down, so m_bRun alone would not stop the
    // buttons.
    if (m_pMenu) m_pMenu->setEnabled(run);
}

// True when the point lay in a field box (the keypad is then not asked).
bool Make_Box_Set::Select_Field(eng::Vec2 point) {
    bool any = false;
    // A first pass finds out whether any box was hit, so that a touch on the keypad does not
    // recolour the fields.
    for (int i = 0; i < kField_Count; ++i) any = any || m_pField[i]->boundingBox().contains(point);
    if (!any) return false;
    for (int i = 0; i < kField_Count; ++i) {
        if (!m_pField[i]->boundingBox().contains(point)) {
            m_pField[i]->setColor(make_ui::kDark_Green);
            continue;
        }
        // Targets 2 and 3 depend on the type of target 1, read from its label and not from the
        // header, so a value just typed already counts. A first type of 5 lets them be chosen, 20
        // refuses them and 0 asks for target 1 first. A refusal still returns true and keeps the
        // earlier m_Selected.
        if (i >= 2 && i <= 5) {
            const int32_t first = Field_Value(m_pField_Label[0]);
            if (first == 0) {
                make_ui::Message("클리어 조건 1 값을 먼저 채워야함");
                return true;
            }
            if (!Allows_More_Targets(first)) {
                make_ui::Message("위 클리어 조건은 추가할 수 없습니다");
                return true;
            }
        }
        m_Selected = i;
        m_pField[i]->setColor(make_ui::kGreen);
    }
    return true;
}

void Make_Box_Set::Press_Key(eng::Vec2 point) {
    int key = -1;
    for (int k = 0; k < kKey_Count; ++k) {
        if (m_pKey[k]->boundingBox().contains(point)) {
            key = k;
            break;
        }
    }
    // A digit needs a chosen field; before the first choice m_Selected is -1 and keys do nothing.
    if (key < 0 || m_Selected < 0) return;
    eng::Label* field = m_pField_Label[m_Selected];
    if (key == 10) {
        field->setText("0");
        return;
    }
    // A lone 0 counts as empty, so key 5 turns "0" into "5" and not "05", and key 3 turns "12"
    // into "123".
    std::string text = field->text() == "0" ? std::string() : field->text();
    if (text.size() >= static_cast<size_t>(kField_Max)) return;
    text += static_cast<char>('0' + key);
    field->setText(text);
}

void Make_Box_Set::Touch_Down(eng::Vec2 point) {
    if (!m_bRun) return;
    if (Select_Field(point)) return;
    Press_Key(point);
}

void Make_Box_Set::Callback_Yes(eng::Node*) {
    int32_t v[kField_Count];
    for (int i = 0; i < kField_Count; ++i) v[i] = Field_Value(m_pField_Label[i]);
    Map_Info* h = m_pOwner->Get_MAP_INFO();
    // Target t takes v[2t] and v[2t + 1], so target 1 by index reads v[2] and v[3]. This relies on
    // MAP_TARGET_MAX being 3, because v[6] is already the colour count.
    for (int t = 0; t < MAP_TARGET_MAX; ++t) {
        h->Target[t].Type = static_cast<uint8_t>(v[t * 2]);
        h->Target[t].Count = v[t * 2 + 1];
    }
    h->Block_Kind_Count = static_cast<uint8_t>(v[6]);
    h->Moves = v[7];
    for (int g = 0; g < 3; ++g) h->Grade_Score[g] = v[8 + g];
    // The form is closed before the owner hears the result, here and in Callback_No.
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_SET);
}

void Make_Box_Set::Callback_No(eng::Node*) {
    Set_Visible(false);
    m_pOwner->Box_Result(Scene_Make::BOX_RESULT_CANCEL);
}
