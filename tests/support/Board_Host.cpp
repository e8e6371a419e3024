#include "support/Board_Host.h"

#include <cstdarg>
#include <cstdio>

#include "Board_Globals.h"
#include "CBlock.h"
#include "CResource.h"
#include "Stage.h"
#include "engine/sprite.h"

namespace test {

Board_Host::Board_Host() = default;

Board_Host::~Board_Host() {
    if (glow_) glow_->release();
}

void Board_Host::Note(const char* fmt, ...) {
    if (!record_) return;
    char buf[160];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    calls_.push_back(buf);
}

int Board_Host::Count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : calls_) {
        if (c.compare(0, prefix.size(), prefix) == 0) ++n;
    }
    return n;
}

std::string Board_Host::Last(const std::string& prefix) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) return *it;
    }
    return {};
}

void Board_Host::Bind(Stage* stage) {
    stage_ = stage;
    for (int i = 0; i < 3; ++i) {
        type_[i] = g_Resource.Get_Map_Target_Type(static_cast<uint8_t>(i));
        goal_[i] = g_Resource.Get_Map_Target_Count(static_cast<uint8_t>(i));
        count_[i] = 0;
    }
    moves_ = g_Resource.Get_Map_Target_Moves();
    moves_pre_ = moves_;
    score_ = 0;
}

void Board_Host::Step(float dt) {
    if (bonus_pending_) {
        bonus_wait_ += dt;
        if (bonus_wait_ >= 0) {
            bonus_pending_ = false;
            if (stage_) stage_->Set_State(STAGE_STATE_BONUS_BOMB);
        }
    }
    if (continue_pending_ && stage_) {
        continue_pending_ = false;
        moves_ = 5;
        moves_pre_ = 5;
        stage_->Reset_Bomb_Time();
        stage_->Init_Continue();
        stage_->Set_Run(1);
        stage_->Set_State(STAGE_STATE_PLAY);
    }
}

void Board_Host::Set_Score(int32_t score, bool) {
    score_ = score;
    Note("Set_Score(%d)", score);
}

void Board_Host::Set_Moves(int32_t moves, bool) {
    moves_ = moves;
    Note("Set_Moves(%d)", moves);
}

void Board_Host::Set_Moves_Pre(int32_t moves) {
    moves_pre_ = moves;
    Note("Set_Moves_Pre(%d)", moves);
}

void Board_Host::Set_Target_Count(int32_t amount, uint8_t kind) {
    Note("Set_Target_Count(%d, %d)", amount, kind);
    const uint8_t t = type_[0];
    auto cap = [this](int i) {
        if (count_[i] >= goal_[i]) count_[i] = goal_[i];
    };
    if ((t >= 1 && t <= 6) || (t >= 50 && t <= 59)) {
        for (int i = 0; i < 3; ++i) {
            if (type_[i] != 0 && type_[i] == kind) {
                ++count_[i];
                cap(i);
                break;
            }
        }
    } else if (t == 140) {
        const int i = stage_ ? stage_->Get_Area_Index() : 0;
        if (i >= 0 && i < 3) {
            ++count_[i];
            cap(i);
        }
    } else if (t == 40) {
        count_[0] = stage_ ? stage_->Get_Slot_Mgr()->Get_Count_ICE(255) : 0;
    } else if (t == 130) {
        count_[0] = stage_ ? stage_->Get_Slot_Mgr()->Get_Jam_Total(255) : 0;
    } else if (t >= 90 && t <= 94) {
        count_[0] = stage_ ? stage_->Get_Count_Rock() : 0;
    } else {
        count_[0] += amount;
        if (t == 10 && g_CHK_Score_Change == 0) score_ = count_[0];
        if (count_[0] >= goal_[0]) {
            count_[0] = goal_[0];
            g_CHK_Score_Change = 1;
        }
    }
}

bool Board_Host::Target_Complete() {
    const uint8_t t = type_[0];
    if (t == 40 || (t >= 90 && t <= 94)) return count_[0] == 0 && count_[1] == 0 && count_[2] == 0;
    for (int i = 0; i < 3; ++i) {
        if (count_[i] != goal_[i]) return false;
    }
    return true;
}

int32_t Board_Host::Get_TARGET_TEXT_Count(int32_t index) { return index >= 0 && index < 3 ? count_[index] : 0; }

void Board_Host::Set_UI(uint8_t ui) {
    Note("Set_UI(%d)", ui);
    ui_.push_back(ui);
    if (ui == 1 && auto_bonus_) {
        bonus_pending_ = true;
        bonus_wait_ = -0.75f;
    } else if (ui == 3 && continues_ > 0) {
        --continues_;
        continue_pending_ = true;
    }
}

void Board_Host::Set_Effect_Arrow(float x, float y, CBlock*, float scale, uint8_t dir, int32_t team) {
    Note("Set_Effect_Arrow(%g, %g, %g, %d, %d)", x, y, scale, dir, team);
}

void Board_Host::Set_Effect_Explosion(float x, float y, CBlock*, float scale) {
    Note("Set_Effect_Explosion(%g, %g, %g)", x, y, scale);
}

void Board_Host::Set_Effect_Small_Cross(float x, float y, CBlock*, bool add) {
    Note("Set_Effect_Small_Cross(%g, %g, %d)", x, y, add ? 1 : 0);
}

void Board_Host::Set_Effect_Big_Cross(float x, float y, CBlock*) { Note("Set_Effect_Big_Cross(%g, %g)", x, y); }

uint8_t Board_Host::Set_Effect_Core(CBlock*) {
    Note("Set_Effect_Core()");
    return 0;
}

void Board_Host::Set_Effect_Lightning(float x, float y, CBlock*, CBlock*, uint8_t sugar) {
    Note("Set_Effect_Lightning(%g, %g, %d)", x, y, sugar);
}

// Flights land at once: the landing's count or moves are applied right away.
void Board_Host::Set_Effect_Tresure(uint8_t kind, float x, float y, uint8_t special) {
    Note("Set_Effect_Tresure(%d, %g, %g, %d)", kind, x, y, special);
    if (special == BLOCK_BOMB_LINE_COL) {
        Set_Target_Count(0, 50);
    } else if (special == BLOCK_BOMB_LINE_ROW) {
        Set_Target_Count(0, 51);
    } else if (special == BLOCK_BOMB_TIME) {
        Set_Target_Count(0, 52);
    } else if (special == BLOCK_BOMB_KIND || special == BLOCK_BOMB_KIND_EXPLOSION) {
        Set_Target_Count(0, 53);
    } else if (kind >= 145 && kind <= 147) {
        const int add = kind == 145 ? 1 : 3;
        Set_Moves_Pre(moves_pre_ + add);
        Set_Moves(moves_ + add, false);
    } else if (kind >= 1 && kind <= 6) {
        Set_Target_Count(1, kind);
    } else if (Is_Timer_Kind(kind)) {
        Set_Target_Count(1, static_cast<uint8_t>(Get_Bomb_Kind(kind)));
    }
}

void Board_Host::Set_Effect_Candy(float x, float y) {
    Note("Set_Effect_Candy(%g, %g)", x, y);
    Set_Target_Count(1, 6);
}

void Board_Host::Set_Effect_Ginger(float x, float y) {
    Note("Set_Effect_Ginger(%g, %g)", x, y);
    Set_Target_Count(1, 6);
}

void Board_Host::Set_Effect_Box(uint8_t kind, Slot*, float x, float y, uint8_t sugar) {
    Note("Set_Effect_Box(%d, %g, %g, %d)", kind, x, y, sugar);
}

void Board_Host::Set_Effect_ANI(uint8_t type, float x, float y, float scale) {
    Note("Set_Effect_ANI(%d, %g, %g, %g)", type, x, y, scale);
}

void Board_Host::Set_Effect_Bonus(int32_t index, float x, float y) {
    Note("Set_Effect_Bonus(%d, %g, %g)", index, x, y);
    if (stage_) stage_->Make_Bonus_Bomb(index);
}

void Board_Host::Set_Effect_Part(uint8_t kind, float x, float y, uint8_t level) {
    Note("Set_Effect_Part(%d, %g, %g, %d)", kind, x, y, level);
}

void Board_Host::Set_Effect_Number(float x, float y, int32_t score) { Note("Set_Effect_Number(%g, %g, %d)", x, y, score); }

void Board_Host::Set_Effect_Circle(float x, float y, float scale, float time) {
    Note("Set_Effect_Circle(%g, %g, %g, %g)", x, y, scale, time);
}

void Board_Host::Set_Effect_Twinkle(float, float) {}

void Board_Host::Set_Effect_Twinkle(float x, float y, int32_t n) { Note("Set_Effect_Twinkle(%g, %g, %d)", x, y, n); }

void Board_Host::Set_Effect_Match(float, float, uint8_t) {}

void Board_Host::Set_Effect_Combo(int32_t n) { Note("Set_Effect_Combo(%d)", n); }

eng::Sprite* Board_Host::Get_Effect_Block(CBlock* piece, uint8_t, uint8_t) {
    if (!glow_) {
        glow_ = eng::Sprite::make();
        glow_->retain();
        addChild(glow_, 50);
    }
    if (piece && piece->Get_SPR()) glow_->copyLookFrom(*piece->Get_SPR());
    glow_->setVisible(true);
    return glow_;
}

void Board_Host::Set_Block_Refresh() { Note("Set_Block_Refresh()"); }

void Board_Host::Effect_Direction_Reset() {}

}  // namespace test
