// The device id maker: a time-based identifier in the layout of RFC 4122 (version 1), whose
// node and clock sequence come from the operating system's random source.
#pragma once

#include <cstdint>

// State of the small fallback generator (used only when the OS gives no random bytes).
extern uint32_t g_nSeed;

// One step of the fallback generator: 0..32767.
int _rand();
// 100-nanosecond intervals since 1582-10-15 00:00.
void get_system_time(uint64_t* time);
// 14 random bytes; every second byte is at most 0x7F.
void get_random(unsigned char* buffer);
// Writes "XXXXXXXX-XXXX-1XXX-XXXX-XXXXXXXXXXXX" and a NUL into out (37 bytes); returns 1.
int M_Create_UUID(char* out);
