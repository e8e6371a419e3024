// The sanitizers' defaults of a program that draws with OpenGL ES: include it in one file of
// each such program. Options given in ASAN_OPTIONS or LSAN_OPTIONS still win.
#pragma once

// The D-Bus library SDL's video starts keeps a buffer to the end; not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// Mesa's shader compiler keeps thread-local data in a block glibc makes with malloc on first
// use. This libasan takes a block that starts 16 bytes into a page for an old glibc's, and reads
// its bounds from the 16 bytes before it: its own chunk header. The leak check then reads that
// made-up range and dies ("Tracer caught signal 11") wherever the heap happened to put the
// block. Off, nothing is lost: the leak check holds every block the dynamic linker allocated as
// reachable, and scans it.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
