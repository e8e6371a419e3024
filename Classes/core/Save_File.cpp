#include "Save_File.h"

#include <cstdio>
#include <string>

#include "Atomic_File.h"
#include "Byte_Codec.h"
#include "Global_Func.h"
#include "engine/log.h"

bool Save_File_Read(const char* name, size_t size, std::vector<uint8_t>& data) {
    data.clear();
    FILE* f = std::fopen(g_Get_File_Path(name).c_str(), "rb");
    if (!f) return false;
    // One byte past the layout tells an oversized file from a whole one.
    data.resize(size + 1);
    size_t got = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
    data.resize(got < size ? got : size);
    if (got > size) {
        eng::log("===>> %s : longer than %zu bytes, the rest is ignored", name, size);
    } else if (got < size) {
        eng::log("===>> %s : %zu of %zu bytes, the rest keeps its values", name, got, size);
    }
    return true;
}

bool Save_File_Write(const char* name, const Byte_Writer& bytes, int tries) {
    const std::string path = g_Get_File_Path(name);
    std::string error;
    for (int i = 0; i < tries; ++i) {
        if (Atomic_Write_File(path, bytes.Data().data(), bytes.Size(), &error)) return true;
    }
    eng::log("===>> %s : not saved (%s)", name, error.c_str());
    return false;
}
