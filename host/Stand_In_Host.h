// The desktop stand-in for the phone's host activity: named profiles of a player, their friends,
// the store and the backend. It answers the game's calls the way the phone does, later and from
// a thread of its own, through the Native_Callback entry points.
//
// Time is counted in ticks. Installed for a run, the host ticks once per game frame, and an
// answer due at tick T reaches the game at frame T + 1, always. Tests use a manual clock:
// Advance(n), then Wait_Idle() before stepping the game's frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host_Activity.h"
#include "engine/http.h"

class Stand_In_Host : public Host_Activity {
public:
    enum class Purchases { Succeed, Fail, Never_Answer };
    enum class Backend { Soon, Late, Never };

    struct Profile {
        std::string name;
        bool signed_in = false;  // to the social network and the backend, from the start
        int friends = 0;
        int posts = 0;
        Purchases purchases = Purchases::Succeed;
        Backend backend = Backend::Soon;
    };

    // Delays in ticks (frames at 60 per second). The backend is ready BACKEND_READY_TICKS after
    // the game starts (initGame, or the first sign-in); a sign-in is answered SIGN_IN_TICKS
    // after it is asked: "not ready" (100) before then, the player and the friends after. The
    // backend's copy of the save follows BACKEND_SOON_TICKS (or _LATE_) after the sign-in that
    // was answered.
    static constexpr uint64_t SIGN_IN_TICKS = 30;
    static constexpr uint64_t BACKEND_READY_TICKS = 40;
    static constexpr uint64_t BACKEND_SOON_TICKS = 40;
    static constexpr uint64_t BACKEND_LATE_TICKS = 600;
    static constexpr uint64_t PURCHASE_TICKS = 30;
    static constexpr uint64_t SHORT_TICKS = 10;

    // The players' ids and names, the same on every run.
    static std::string Player_Id();
    static std::string Friend_Id(int n);  // n = 1..63
    static std::string Friend_Name(int n);

    static const std::vector<std::string>& Profile_Names();
    static bool Find_Profile(const std::string& name, Profile& out);

    enum class Clock { Frames, Manual };
    Stand_In_Host(const Profile& profile, Clock clock);
    ~Stand_In_Host() override;

    Host_Return Call(Call_Kind kind, const char* method, const char* signature, const std::vector<Host_Arg>& args) override;
    bool Has_Method(Call_Kind kind, const char* method, const char* signature) override;

    // The environment a phone delivers before launch: language code, storage folder, country.
    void Deliver_Environment(const std::string& language = "en");

    // ---- the clock (Manual) ----
    void Advance(uint64_t ticks);
    // Returns once every answer due by now has been handed to the game.
    void Wait_Idle();
    uint64_t Now() const;
    size_t Pending() const;  // answers not yet due

    // What the host was asked, one line per call (method and arguments; texts only by length).
    std::vector<std::string> Calls() const;

    struct Shared;

private:
    void Schedule(uint64_t delay, std::function<void()> answer);
    void Start_Backend();
    void Sign_In();
    std::shared_ptr<Shared> shared_;
};

// Installs the stand-in host with that profile for the rest of the run (replacing an earlier
// one), ticking with the game's frames, and delivers the environment at once. False, with
// nothing changed, for an unknown profile.
bool Install_Stand_In_Host(const std::string& profile, const std::string& language = "en");
const std::vector<std::string>& Stand_In_Host_Profiles();

// The stand-in for the configuration server: answers the game's configuration request with the
// bytes of a local file (the reply as the server sends it: the encoded text), read again at
// each request; every other request goes to `next`. A file that cannot be read answers as no
// server would (no response), with a log line.
class Stand_In_Config_Server : public eng::HttpTransport {
public:
    Stand_In_Config_Server(std::string file, std::unique_ptr<eng::HttpTransport> next);
    void start(const eng::HttpRequest& req, eng::HttpDone done) override;

private:
    std::string file_;
    std::unique_ptr<eng::HttpTransport> next_;
};

// The wire form of a configuration reply, from its JSON text (what --config FILE holds).
std::string Encode_Config_Reply(const std::string& json);
