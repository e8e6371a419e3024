#include "Info.h"

#include "engine/clock.h"
#include "engine/random.h"
#include "engine/runtime.h"

Info::Info() : m_Stage(0) {}

Info::~Info() {}

void Info::Init() {
    m_Stage = 0;
    eng::srand48(static_cast<long>(eng::rt().clock().seconds()));
}

void Info::Load() { m_Option.Read(); }

void Info::Get_Daily_CHK() {}
