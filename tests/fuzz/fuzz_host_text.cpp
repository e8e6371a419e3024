// Texts from and to the host: the conversion to the JVM's modified UTF-8 and back from UTF-16,
// the picture-id check, and the bounded copies the native callbacks make.
#include <cstring>
#include <string>
#include <vector>

#include "CResource.h"
#include "Fuzz_Core.h"
#include "Jni_Text.h"
#include "Native_Callback.h"
#include "Status_Flags.h"

namespace {

// Well-formed UTF-8 (strict: no surrogates, no overlongs, nothing above U+10FFFF), or with
// `modified`, the JVM's form: no byte 0, no 4-byte sequences, surrogates allowed.
bool Well_Formed(const std::string& s, bool modified) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b == 0) return false;
        size_t len;
        uint32_t c;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2, c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3, c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4 && !modified) {
            len = 4, c = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        const uint32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (c < min || c > 0x10FFFF) return false;
        if (!modified && c >= 0xD800 && c <= 0xDFFF) return false;
        i += len;
    }
    return true;
}

bool Terminated_Within(const char* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Reset();
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string modified = To_Modified_Utf8(text.data(), text.size());
    FUZZ_CHECK(Well_Formed(modified, true));
    // An empty vector's data() may be null, which memcpy must never get, even for 0 bytes.
    std::vector<uint16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
    const std::string utf8 = Utf16_To_Utf8(units.data(), units.size());
    FUZZ_CHECK(Well_Formed(utf8, false));
    // Well-formed text passes unchanged apart from the pairs.
    if (Well_Formed(utf8, false)) FUZZ_CHECK(Utf16_To_Utf8(units.data(), units.size()) == utf8);

    const std::string id(text.c_str());
    if (CResource::Is_Picture_Id(id.c_str())) {
        FUZZ_CHECK(!id.empty() && id.size() <= 63);
        FUZZ_CHECK(id.find_first_of("/?#%.:@\\ \r\n") == std::string::npos);
    }

    // The callbacks' copies: whatever arrives, every field ends within its bound, and a
    // well-formed text stays well formed (cut on a character boundary).
    std::vector<int32_t> ints(size / 4);
    if (!ints.empty()) std::memcpy(ints.data(), data, ints.size() * 4);
    const int32_t index = ints.empty() ? 0 : ints[0] % 70;
    Native_Callback::SetPlayer(index, utf8.c_str(), id.c_str(), ints.size() > 1 ? ints[1] : 0, ints.data(), ints.size());
    Native_Callback::SetPost(index, utf8.c_str(), ints.size() > 2 ? ints[2] : 1);
    Native_Callback::cppPast(utf8.c_str());
    Native_Callback::LoadJNI(index, 1, 2, 3, 4, 5, 6, 7, 8, 9, utf8.c_str(), id.c_str(), ints.data(), ints.size(), nullptr, 0);
    Native_Callback::LanguageMy(utf8.c_str());
    eng::rt().drainMainQueue();

    if (Facebook_Info* f = g_Resource.Get_Facebook_Info(index)) {
        FUZZ_CHECK(Terminated_Within(f->m_Name, sizeof f->m_Name) && Terminated_Within(f->m_ID, sizeof f->m_ID));
        FUZZ_CHECK(Well_Formed(f->m_Name, false));
        FUZZ_CHECK(f->m_Stage >= -1 && f->m_Stage < 420);
    }
    if (Post_Info* p = g_Resource.Get_Post_Info(index)) FUZZ_CHECK(Well_Formed(p->m_ID, false));
    FUZZ_CHECK(Terminated_Within(g_Text_Coupon, sizeof g_Text_Coupon) && Well_Formed(g_Text_Coupon, false));
    const Save_Server_Info& s = g_Info.Get_SAVE_SERVER_INFO();
    FUZZ_CHECK(Terminated_Within(s.m_Text_1, sizeof s.m_Text_1) && Well_Formed(s.m_Text_1, false));
    FUZZ_CHECK(s.m_Stage >= 0 && s.m_Stage < 420);
    char lang[32];
    Env_Get_Language_My(lang, sizeof lang);
    FUZZ_CHECK(Well_Formed(lang, false));
    g_Resource.Clear_Social();
    return 0;
}
