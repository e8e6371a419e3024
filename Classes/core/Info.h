// The player's saved state and the run-time flags the scenes share; one program-wide g_Info.
#pragma once

#include <cstdint>

#include "Option.h"

class Info {
public:
    Info();
    ~Info();

    void Init();
    void Load();
    void Get_Daily_CHK();

    Option* Get_Option() { return &m_Option; }
    int32_t Get_Stage() const { return m_Stage; }
    void Set_Stage(int32_t stage) { m_Stage = stage; }

private:
    Option m_Option;
    int32_t m_Stage;
};

extern Info g_Info;
