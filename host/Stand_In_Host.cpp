/*
 * Plays the phone's side of the game's host calls: Call returns at once, and what the phone would
 * say later is queued with a due tick and run on the host's own thread. Calls, answers and the
 * clock meet in one Shared state under one mutex; queued answers hold it by shared_ptr, the frame
 * ticker by weak_ptr. Time moves by Advance or by a ticker on the main-thread queue, and due
 * answers go out by due tick, then by order of asking. They enter the game with the mutex
 * released. Configuration requests are served separately, from a file.
 */
#include "Stand_In_Host.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "Game_Settings.h"
#include "Native_Callback.h"
#include "Remote_Config.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace nc = Native_Callback;

namespace {

const int kStages = 420;

// The backend's copy of a save, as SaveJNI sends it and LoadJNI gives it back.
struct Saved_Copy {
    // The order is that of LoadJNI's and SaveJNI's first ten arguments, so an index here is also
    // an argument index there.
    std::array<int32_t, 10> counts{};  // stage, 3 boosters, 4 items, jewels, hearts
    std::string text1, text2;
    std::vector<int32_t> ranks, scores;
};

Saved_Copy Profile_Copy() {
    // A player who has reached stage 13 on another device.
    Saved_Copy c;
    // The stage is counted from 0: 12 means twelve stages cleared and the thirteenth reached,
    // which matches the twelve ranks and scores filled in below.
    c.counts = {12, 1, 2, 3, 4, 5, 6, 7, 300, 5};
    c.ranks.assign(kStages, 0);
    c.scores.assign(kStages, 0);
    for (int i = 0; i < 12; ++i) {
        // Ranks run 1, 2, 3, 1 and so on, and scores 1000, 1010 up to 1110; stages not reached
        // stay 0.
        c.ranks[i] = 1 + i % 3;
        c.scores[i] = 1000 + i * 10;
    }
    return c;
}

// The gate for Call and Has_Method: a branch in Call has no effect until its method is listed
// here. A listed method without a branch is found and logged, returns the default value and gets
// no answer.
const char* const kMethods[] = {
    "CallGoogleHome",
    "CallShopView",
    "FanPageView",
    "ShareView",
    "ReviewView",
    "MessageShow",
    "GetText",
    "GoogleInit",
    "GoogleAutoLogIn",
    "GoogleIsSigned",
    "GoogleLogIn",
    "GoogleLogOut",
    "SendReaderBoardStage",
    "SendReaderBoardScore",
    "ShowReaderBoard",
    "SendAchievementBoardID",
    "ShowAchievementBoard",
    "isGSAvailable",
    "gsCloudSync",
    "SaveJNI",
    "gsMsgGetList",
    "gsMsgSendHeart",
    "gsMsgSendRequest",
    "gsMsgReplyRequest",
    "gsMsgRemove",
    "initFacebook",
    "fbLogout",
    "IsFaceBook",
    "fbInvite",
    "initGame",
    "purchaseIAB",
    "SendEventID",
    "getActivity",
};

bool Known(const char* method) {
    if (!method) return false;
    for (const char* m : kMethods) {
        if (std::strcmp(m, method) == 0) return true;
    }
    return false;
}

std::unique_ptr<Stand_In_Host> g_installed;

}  // namespace

// The mutex m guards everything that changes after construction. The profile and the clock mode
// are set before the thread starts and not written again, so they are read without it.
struct Stand_In_Host::Shared {
    struct Answer {
        // Here due is an absolute tick, not a delay; seq counts pushes and settles the order of
        // answers due on the same tick.
        uint64_t due, seq;
        std::function<void()> fn;
    };

    Profile profile;
    Clock clock = Clock::Manual;

    mutable std::mutex m;
    // The host thread sleeps on wake until an answer is due or it must stop; the ticker and
    // Wait_Idle sleep on idle until nothing due is left.
    std::condition_variable wake, idle;
    uint64_t tick = 0, seq = 0;
    std::vector<Answer> answers;
    // An answer leaves the queue before it runs, so busy tells waiters that one is still being
    // delivered; without it they could return too early.
    bool busy = false, stop = false;
    std::thread thread;

    // The account, as the host sees it.
    bool social = false;  // signed in to the social network and the backend
    bool backend_started = false;
    bool backend_ready = false;
    bool game_service = false;
    bool has_saved = false;
    Saved_Copy saved;
    std::vector<std::string> calls;

    // Call with m held.
    void Push(uint64_t delay, std::function<void()> fn) {
        // A delay of 30 pushed at tick 100 is due at tick 130; a delay of 0 is due at once.
        answers.push_back({tick + delay, seq++, std::move(fn)});
        wake.notify_all();
    }

    bool Due() const {
        for (const Answer& a : answers) {
            if (a.due <= tick) return true;
        }
        return false;
    }

    // The host thread's loop. Once stop is set it leaves without giving the remaining answers,
    // even those already due.
    void Run() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            wake.wait(lock, [this] { return stop || Due(); });
            if (stop) break;
            // The wait ended because something is due, and due answers sort before the others, so
            // the minimum is a due one: the earliest tick, then the earliest push.
            auto next = std::min_element(answers.begin(), answers.end(), [this](const Answer& a, const Answer& b) {
                const bool ad = a.due <= tick, bd = b.due <= tick;
                if (ad != bd) return ad;
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            // Taken out before the unlock: the answer itself, or a call from the game, may push to
            // the vector and invalidate the iterator.
            std::function<void()> fn = std::move(next->fn);
            answers.erase(next);
            busy = true;
            // Answers lock m themselves, and std::mutex is not recursive, so running one with it
            // held would deadlock.
            lock.unlock();
            fn();
            lock.lock();
            busy = false;
            if (!Due()) idle.notify_all();
        }
    }
};

// ---- profiles ----

std::string Stand_In_Host::Player_Id() { return "100000000000000"; }

// The number is padded to five digits, so friend 7's id ends in 00007. Numbering starts at 1
// because 0 would give the player's own id.
std::string Stand_In_Host::Friend_Id(int n) {
    char id[32];
    std::snprintf(id, sizeof id, "1000000000%05d", n);
    return id;
}

std::string Stand_In_Host::Friend_Name(int n) { return "Friend " + std::to_string(n); }

const std::vector<std::string>& Stand_In_Host::Profile_Names() {
    static const std::vector<std::string> names = {"signed-out",   "signed-in",    "purchase-fail", "purchase-never-answer",
                                                   "backend-late", "backend-never"};
    return names;
}

bool Stand_In_Host::Find_Profile(const std::string& name, Profile& out) {
    Profile p;
    p.name = name;
    // Signed in is the default for every name but one; whether the name exists is checked further
    // down, before out is written, so an unknown name leaves out as it was.
    p.signed_in = name != "signed-out";
    p.friends = p.signed_in ? 8 : 0;
    p.posts = p.signed_in ? 3 : 0;
    if (name == "purchase-fail") p.purchases = Purchases::Fail;
    if (name == "purchase-never-answer") p.purchases = Purchases::Never_Answer;
    if (name == "backend-late") p.backend = Backend::Late;
    if (name == "backend-never") p.backend = Backend::Never;
    const auto& names = Profile_Names();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    out = p;
    return true;
}

// ---- life ----

Stand_In_Host::Stand_In_Host(const Profile& profile, Clock clock) : shared_(std::make_shared<Shared>()) {
    shared_->profile = profile;
    shared_->clock = clock;
    Shared* s = shared_.get();
    // A raw pointer is enough, since the destructor joins the thread before shared_ is released.
    shared_->thread = std::thread([s] { s->Run(); });
    if (clock == Clock::Frames) {
        // Ticks ride on the main-thread queue: one per frame, each waiting until the host has
        // handed over what is due, so every answer lands exactly one frame after its tick.
        struct Ticker {
            // The weak pointer keeps a queued tick from prolonging the state's life: once the host
            // is gone the tick finds nothing and does not post another, which ends the chain.
            static void Post(std::weak_ptr<Shared> w) {
                if (!eng::Runtime::alive()) return;
                eng::rt().postToMain([w] {
                    std::shared_ptr<Shared> s = w.lock();
                    if (!s) return;
                    {
                        std::unique_lock<std::mutex> lock(s->m);
                        ++s->tick;
                        s->wake.notify_all();
                        // This blocks the game's main thread while answers run on the host thread,
                        // so an answer must not wait for the main thread.
                        s->idle.wait(lock, [&] { return s->stop || (!s->busy && !s->Due()); });
                    }
                    Post(w);
                });
            }
        };
        Ticker::Post(shared_);
    }
}

Stand_In_Host::~Stand_In_Host() {
    {
        std::lock_guard<std::mutex> lock(shared_->m);
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    shared_->idle.notify_all();
    // An answer already running is finished first, so the destructor can wait for it.
    shared_->thread.join();
    // Answers never given hold the shared state: let it go.
    std::lock_guard<std::mutex> lock(shared_->m);
    // shared_ still holds a reference here, so dropping the answers' own cannot destroy the mutex
    // while it is locked.
    shared_->answers.clear();
}

// Runs directly on the caller's thread, not through the queue, so it is done on return and needs
// no tick.
void Stand_In_Host::Deliver_Environment(const std::string& language) {
    nc::LanguageMy(language.c_str());
    nc::StorageDirectory("/sdcard/quillon");
    nc::ContryKr(0);
}

// Only moves the clock; delivery happens on the host thread. An answer that pushes another counts
// from the new time: a sign-in due at 80 but reached by a jump to 150 has its save copy due at
// 160, not 90.
void Stand_In_Host::Advance(uint64_t ticks) {
    std::lock_guard<std::mutex> lock(shared_->m);
    shared_->tick += ticks;
    shared_->wake.notify_all();
}

void Stand_In_Host::Wait_Idle() {
    std::unique_lock<std::mutex> lock(shared_->m);
    shared_->idle.wait(lock, [this] { return !shared_->busy && !shared_->Due(); });
}

uint64_t Stand_In_Host::Now() const {
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->tick;
}

// Does not count an answer now running, but does count due ones not yet taken; after Wait_Idle
// what remains is what lies ahead.
size_t Stand_In_Host::Pending() const {
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->answers.size();
}

std::vector<std::string> Stand_In_Host::Calls() const {
    std::lock_guard<std::mutex> lock(shared_->m);
    return shared_->calls;
}

// Takes m itself, so code already holding it must use Push instead.
void Stand_In_Host::Schedule(uint64_t delay, std::function<void()> answer) {
    std::lock_guard<std::mutex> lock(shared_->m);
    shared_->Push(delay, std::move(answer));
}

// ---- the account's answers ----

// The backend connects once, from the game's start, and stays ready.
void Stand_In_Host::Start_Backend() {
    std::shared_ptr<Shared> s = shared_;
    std::lock_guard<std::mutex> lock(s->m);
    // Both initGame and initFacebook come here; a second start must not queue a second ready
    // answer.
    if (s->backend_started) return;
    s->backend_started = true;
    s->Push(BACKEND_READY_TICKS, [s] {
        std::lock_guard<std::mutex> l(s->m);
        s->backend_ready = true;
    });
}

// Answered as the backend stands when the answer is due: "not ready" and nothing more, or
// the player, then the friends, then (unless it never comes) the backend's copy.
void Stand_In_Host::Sign_In() {
    // With the backend started at tick 0 it is ready at 40. A sign-in asked at 0 is due at 30 and
    // gets "not ready"; one asked at 10 is also due at 40 but was pushed later, so it finds the
    // backend ready.
    std::shared_ptr<Shared> s = shared_;
    const int friends = s->profile.friends;
    Schedule(SIGN_IN_TICKS, [s, friends] {
        bool ready;
        {
            std::lock_guard<std::mutex> lock(s->m);
            ready = s->backend_ready;
            if (ready) s->social = true;
        }
        if (!ready) {
            nc::cppfacebooksignresult(100);
            return;
        }
        std::vector<int32_t> scores(kStages, 0);
        for (int i = 0; i < 12; ++i) scores[i] = 1000 + i * 10;
        nc::SetPlayer(0, "Stand-in Player", Player_Id().c_str(), 12, scores.data(), scores.size());
        for (int n = 1; n <= friends; ++n) {
            // Fixed arithmetic gives the same friends on each run: friend 1 is at stage 37 with
            // 631 on the first stage, friend 8 at stage 296.
            const int stage = (n * 37) % kStages;
            std::vector<int32_t> fs(kStages, 0);
            for (int i = 0; i <= stage; ++i) fs[i] = 500 + ((n * 131 + i * 17) % 5000);
            nc::SetPlayer(n, Friend_Name(n).c_str(), Friend_Id(n).c_str(), stage, fs.data(), fs.size());
        }
        const Backend backend = s->profile.backend;
        if (backend == Backend::Never) return;
        std::lock_guard<std::mutex> lock(s->m);
        // The delays count from the asking, and SIGN_IN_TICKS of them have passed: 40 - 30 leaves
        // 10, 600 - 30 leaves 570. They are unsigned, so neither may be smaller than
        // SIGN_IN_TICKS.
        s->Push((backend == Backend::Late ? BACKEND_LATE_TICKS : BACKEND_SOON_TICKS) - SIGN_IN_TICKS, [s] {
            Saved_Copy c;
            {
                std::lock_guard<std::mutex> l(s->m);
                // Chosen when the answer is due, so a save made since the sign-in is the one given
                // back.
                c = s->has_saved ? s->saved : Profile_Copy();
            }
            nc::LoadJNI(c.counts[0], c.counts[1], c.counts[2], c.counts[3], c.counts[4], c.counts[5], c.counts[6], c.counts[7],
                        c.counts[8], c.counts[9], c.text1.c_str(), c.text2.c_str(), c.ranks.data(), c.ranks.size(),
                        c.scores.data(), c.scores.size());
        });
    });
}

Host_Return Stand_In_Host::Call(Call_Kind, const char* method, const char*, const std::vector<Host_Arg>& args) {
    Host_Return r;
    if (!Known(method)) return r;
    r.found = true;
    const std::string m = method;

    // One line per call; texts only by their length (ids, codes and clipboard stay out).
    std::string line = m;
    for (const Host_Arg& a : args) {
        if (a.kind == Host_Arg::Kind::Int) line += " " + std::to_string(a.value);
        if (a.kind == Host_Arg::Kind::Text) line += " text(" + std::to_string(a.text.size()) + ")";
        if (a.kind == Host_Arg::Kind::Int_Array) line += " ints(" + std::to_string(a.ints.size()) + ")";
    }
    eng::log("===>> Stand-in host (%s) : %s", shared_->profile.name.c_str(), line.c_str());

    std::shared_ptr<Shared> s = shared_;
    // A snapshot taken under the lock, which must be released before the branches below because
    // Schedule takes it again.
    bool social, ready, service;
    {
        std::lock_guard<std::mutex> lock(s->m);
        s->calls.push_back(line);
        social = s->social;
        ready = s->backend_ready;
        service = s->game_service;
    }

    if (m == "initGame") {
        Start_Backend();
        if (s->profile.signed_in) {
            Sign_In();
        } else {
            Schedule(SIGN_IN_TICKS, [] { nc::cppfacebooksignresult(0); });
        }
        Schedule(SHORT_TICKS, [] { nc::cppPriceSet("$0.99", "$9.99", "$0.10", "$0.49", "$2.99", "$4.99", "$19.99"); });
    } else if (m == "initFacebook") {
        // Signs in whatever the profile says, so a signed-out player can still connect, with no
        // friends listed.
        Start_Backend();
        Sign_In();
    } else if (m == "fbLogout") {
        {
            std::lock_guard<std::mutex> lock(s->m);
            s->social = false;
        }
        Schedule(SHORT_TICKS, [] { nc::cppfacebookOutresult(-1); });
    } else if (m == "IsFaceBook") {
        r.value = social ? 1 : 0;
    } else if (m == "isGSAvailable") {
        r.value = ready ? 1 : 0;
    } else if (m == "GoogleIsSigned") {
        r.value = service ? 1 : 0;
    } else if (m == "GoogleAutoLogIn" || m == "GoogleLogIn") {
        // The automatic sign-in succeeds for signed-in profiles alone; one the player asks for
        // succeeds on any profile.
        const bool ok = s->profile.signed_in || m == "GoogleLogIn";
        Schedule(SHORT_TICKS * 2, [s, ok] {
            {
                std::lock_guard<std::mutex> lock(s->m);
                s->game_service = ok;
            }
            nc::GooglePlayConnectFinish(ok ? 1 : 0);
        });
    } else if (m == "GoogleLogOut") {
        Schedule(SHORT_TICKS * 2, [s] {
            {
                std::lock_guard<std::mutex> lock(s->m);
                s->game_service = false;
            }
            nc::GooglePlayDisconnectFinish(1);
        });
    } else if (m == "gsMsgGetList") {
        const int posts = social ? s->profile.posts : 0;
        Schedule(SHORT_TICKS, [posts] {
            for (int i = 0; i < posts; ++i) nc::SetPost(i, Friend_Id(1 + i).c_str(), 1 + i % 3);
            // Index -1 closes the list, and is sent even when there are no posts.
            nc::SetPost(-1, "", 0);
        });
    } else if (m == "purchaseIAB" && !args.empty()) {
        // Never_Answer matches neither line, so the purchase stays open.
        if (s->profile.purchases == Purchases::Succeed) Schedule(PURCHASE_TICKS, [] { nc::InAppBillingResult(1); });
        if (s->profile.purchases == Purchases::Fail) Schedule(PURCHASE_TICKS, [] { nc::InAppBillingResult(2); });
    } else if (m == "SendEventID" && !args.empty()) {
        const bool ok = args[0].text == "QUILLON100";
        Schedule(SHORT_TICKS * 2, [ok] { nc::RecvEvent(ok ? 1 : 0); });
    } else if (m == "GetText") {
        Schedule(SHORT_TICKS / 2, [] { nc::cppPast("QUILLON100"); });
    } else if (m == "SaveJNI" && args.size() == 14) {
        std::lock_guard<std::mutex> lock(s->m);
        // Ten numbers, two texts and two arrays make the 14 arguments checked above; with another
        // count nothing is stored, though the method still counts as found.
        for (int i = 0; i < 10; ++i) s->saved.counts[i] = args[i].value;
        s->saved.text1 = args[10].text;
        s->saved.text2 = args[11].text;
        s->saved.ranks = args[12].ints;
        s->saved.scores = args[13].ints;
        s->has_saved = true;
    }
    return r;
}

bool Stand_In_Host::Has_Method(Call_Kind, const char* method, const char*) { return Known(method); }

bool Install_Stand_In_Host(const std::string& profile, const std::string& language) {
    Stand_In_Host::Profile p;
    if (!Stand_In_Host::Find_Profile(profile, p)) {
        eng::log("===>> Stand-in host : no profile \"%s\"", profile.c_str());
        return false;
    }
    // The old host is detached before it is destroyed, so no call can reach a dead object.
    Set_Host_Activity(nullptr);
    g_installed.reset();
    // Friend pictures would go to a real social network: point them at a closed local port.
    Get_Game_Settings().Picture_Host = "http://127.0.0.1:1";
    // The first tick is posted in the constructor and needs a live runtime; without one the clock
    // would stand still and no delayed answer would come.
    g_installed = std::make_unique<Stand_In_Host>(p, Stand_In_Host::Clock::Frames);
    g_installed->Deliver_Environment(language);
    Set_Host_Activity(g_installed.get());
    eng::log("===>> Stand-in host : profile %s", profile.c_str());
    return true;
}

const std::vector<std::string>& Stand_In_Host_Profiles() { return Stand_In_Host::Profile_Names(); }

Stand_In_Config_Server::Stand_In_Config_Server(std::string file, std::unique_ptr<eng::HttpTransport> next)
    : file_(std::move(file)), next_(std::move(next)) {}

void Stand_In_Config_Server::start(const eng::HttpRequest& req, eng::HttpDone done) {
    // The address must match exactly. The file's reply is given through done before start returns.
    if (req.url != Remote_Config_URL()) {
        next_->start(req, std::move(done));
        return;
    }
    eng::HttpResponse r;
    r.tag = req.tag;
    FILE* f = std::fopen(file_.c_str(), "rb");
    if (!f) {
        eng::log("===>> Stand-in configuration server : cannot read %s", file_.c_str());
        r.error = "no configuration file";
        done(std::move(r));
        return;
    }
    uint8_t buf[4096];
    size_t n;
    // The size is tested before each append, so a file over the limit yields a body over it too,
    // by at most one buffer of 4096 bytes, rather than one cut to fit.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && r.body.size() <= REMOTE_CONFIG_MAX_BODY) {
        r.body.insert(r.body.end(), buf, buf + n);
    }
    std::fclose(f);
    r.exists = r.succeeded = true;
    r.status = 200;
    eng::log("===>> Stand-in configuration server : %zu bytes from %s", r.body.size(), file_.c_str());
    done(std::move(r));
}

std::string Encode_Config_Reply(const std::string& json) {
    return gorvanta_encode(reinterpret_cast<const unsigned char*>(json.data()), static_cast<unsigned int>(json.size()));
}
