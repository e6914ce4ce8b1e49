/*
 * Loads assets by address, counts who holds them and runs longer asset operations, all finished
 * frame by frame in the loop's async phase. LoadAsync takes a count on a cache entry and queues an
 * op; Pump later completes it through the address checks, the file read and the loader chosen by
 * extension, then runs the callbacks, and Release gives the count back. The shared state is built
 * on first use and dropped at teardown. Its world number is stored in each op, so a handle from
 * before a teardown can be told from a current one. Callbacks may tear the state down, so Pump
 * checks that number again between them.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/test_hooks.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/teardown.h"
#include "engine/loop/loop.h"
#include "engine/loop/time.h"
#include "engine/system/files.h"

namespace eng::assets {

namespace detail {

// The shared record behind copies of a LoadHandle. It stays readable through the handle after Pump
// has dropped it from the queue.
struct LoadOp {
    std::uint64_t world = 0;
    std::string address;  // canonical
    Status status = Status::None;
    std::shared_ptr<Asset> result;
    std::string error;
    std::vector<std::function<void(const LoadHandle&)>> callbacks;
    // The first frame in which Pump may complete the load, fixed when the load is started.
    std::int64_t readyFrame = 0;
    // True while this op holds one of its cache entry's refs. A failed load gives its ref back at
    // once, and this flag stops a later Release from taking a second one.
    bool counted = false;
    bool released = false;
};

// The shared record behind an asset operation; the step does the work and fills in the fields that
// the handle reads.
struct Operation {
    std::uint64_t world = 0;
    Status status = Status::None;
    float percent = 0.0f;
    std::string error;
    std::vector<std::string> catalogs;
    std::vector<Locator> locators;
    std::int64_t size = 0;
    std::vector<std::function<void(const eng::assets::Operation&)>> callbacks;
    std::int64_t readyFrame = 0;
    bool released = false;
    // Runs once per frame from readyFrame on; true when the operation is done.
    std::function<bool(Operation&)> step;
};

}  // namespace detail

// Lets the free functions below build handles around ops and reach the op inside a handle.
struct Access {
    static LoadHandle Wrap(std::shared_ptr<detail::LoadOp> op) { return LoadHandle(std::move(op)); }
    static eng::assets::Operation Wrap(std::shared_ptr<detail::Operation> op) {
        return eng::assets::Operation(std::move(op));
    }
    static const std::shared_ptr<detail::LoadOp>& Op(const LoadHandle& h) { return h.op_; }
    static const std::shared_ptr<detail::Operation>& Op(const eng::assets::Operation& o) { return o.op_; }
};

namespace {

// The accessors return references, so an empty handle needs lasting objects to refer to.
const std::string kEmpty;
const std::vector<std::string> kNoNames;
const std::vector<Locator> kNoLocators;

struct LoaderEntry {
    Kind kind = Kind::Unknown;
    Loader load;
    DependencyLister dependencies;
};

std::shared_ptr<Asset> LoadText(const LoadRequest& r, std::string&) { return std::make_shared<TextAsset>(r.bytes); }

std::shared_ptr<Asset> LoadClip(const LoadRequest& r, std::string&) {
    return std::make_shared<AudioClip>(r.path.extension().string().substr(1), r.bytes);
}

// Both spellings of the JPEG extension end up as the one format name "jpg". The bytes are kept
// undecoded, and a header that cannot be read leaves the size at 0 x 0 without failing the load.
std::shared_ptr<Asset> LoadPicture(const LoadRequest& r, std::string&) {
    std::string format = r.path.extension().string().substr(1);
    if (format == "jpeg") format = "jpg";
    auto picture = std::make_shared<Texture>(format, r.bytes);
    const glm::ivec2 size = PictureSize(r.bytes);
    picture->SetSize(size.x, size.y);
    return picture;
}

// The address checks looked at the name; the file opened is checked again, so a
// link changed since cannot lead out of the root. error says what failed.
bool ReadFile(const std::filesystem::path& path, std::string& bytes, std::string& error) {
    files::ReadResult read = files::ReadUnder(Root(), path);
    if (!read.bytes) {
        error = std::move(read.error);
        return false;
    }
    bytes = std::move(*read.bytes);
    return true;
}

// Fills n floats in a row, so callers pass the address of a vector's first component. When it
// returns false, out may already be partly written and must not be used.
bool ReadVec(const nlohmann::json& j, int n, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

// Accepts only plain forward-slash paths that go downward: "UI/Items.png" passes, while "/a",
// "a//b", "./a" and "../a" are refused.
bool SafeRelative(const std::string& rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string::npos) return false;
    std::stringstream ss(rel);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (seg.empty() || seg == "." || seg == "..") return false;
    }
    // getline yields no empty last segment for "a/", so a trailing slash has to be caught here.
    return rel.back() != '/';
}

// The address of the picture an atlas draws from; empty (error set) when it is named wrongly.
std::string AtlasPicture(const LoadRequest& r, const nlohmann::json& doc, std::string& error) {
    std::string picture = r.path.stem().string() + ".png";
    if (doc.contains("picture")) {
        if (!doc["picture"].is_string() || !SafeRelative(doc["picture"].get<std::string>())) {
            error = "atlas picture must be a file name beside the atlas";
            return "";
        }
        picture = doc["picture"].get<std::string>();
    }
    // Keeps the atlas's folder with its slash: "Assets/UI/Items.atlas" gives "Assets/UI/" plus
    // "Items.png".
    return r.address.substr(0, r.address.find_last_of('/') + 1) + picture;
}

// A pre-download of an atlas needs its picture as well.
std::vector<std::string> AtlasDependencies(const LoadRequest& r) {
    // With exceptions off, broken JSON gives a discarded value, which is no object and so yields
    // no dependencies. The error text is dropped here too; loading the atlas is what reports it.
    auto doc = nlohmann::json::parse(r.bytes, nullptr, false);
    std::string error;
    std::string picture = doc.is_object() ? AtlasPicture(r, doc, error) : std::string();
    return picture.empty() ? std::vector<std::string>{} : std::vector<std::string>{picture};
}

// {"picture": "Items.png", "sprites": [{"name": "icon", "rect": [x, y, w, h],
//   "pivot": [0.5, 0.5], "border": [l, b, r, t]}]}; the picture defaults to the
// atlas's own name with ".png", beside it.
std::shared_ptr<Asset> LoadAtlas(const LoadRequest& r, std::string& error) {
    auto doc = nlohmann::json::parse(r.bytes, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "atlas is not a JSON object";
        return nullptr;
    }
    std::string pictureAddress = AtlasPicture(r, doc, error);
    if (pictureAddress.empty()) return nullptr;
    // the picture goes through the address checks too: a link beside the atlas may lead out of the root
    std::string bytes;
    // ResolveAddress writes its own reason into error, so a refusal needs no further text.
    auto picturePath = ResolveAddress(pictureAddress, &error);
    if (picturePath.empty()) return nullptr;
    std::string why;
    if (!ReadFile(picturePath, bytes, why)) {
        error = "atlas picture " + pictureAddress + " cannot be read: " + why;
        return nullptr;
    }
    std::string format = picturePath.extension().string();
    format = format.empty() ? "png" : format.substr(1);
    auto texture = std::make_shared<Texture>(format, std::move(bytes));
    texture->SetAddress(pictureAddress);

    std::vector<std::shared_ptr<Sprite>> sprites;
    // GetSprite returns the first match, so a second sprite of the same name could not be reached;
    // the set is there to refuse it.
    std::set<std::string> names;
    // The conditional gives a temporary, which the reference keeps alive through the loop. Without
    // a "sprites" key the atlas is valid but empty.
    const auto& list = doc.contains("sprites") ? doc["sprites"] : nlohmann::json::array();
    if (!list.is_array()) {
        error = "atlas sprites must be an array";
        return nullptr;
    }
    for (const auto& s : list) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            error = "atlas sprite without a name";
            return nullptr;
        }
        std::string name = s["name"].get<std::string>();
        glm::vec4 rect(0.0f);
        // An atlas sprite without a pivot is centred, unlike a whole-picture sprite, whose pivot
        // is the bottom-left corner.
        glm::vec2 pivot(0.5f);
        glm::vec4 border(0.0f);
        if (!s.contains("rect") || !ReadVec(s["rect"], 4, &rect.x)) {
            error = "atlas sprite " + name + ": rect must be [x, y, width, height]";
            return nullptr;
        }
        if (s.contains("pivot") && !ReadVec(s["pivot"], 2, &pivot.x)) {
            error = "atlas sprite " + name + ": pivot must be [x, y]";
            return nullptr;
        }
        if (s.contains("border") && !ReadVec(s["border"], 4, &border.x)) {
            error = "atlas sprite " + name + ": border must be [left, bottom, right, top]";
            return nullptr;
        }
        if (!names.insert(name).second) {
            error = "atlas sprite named twice: " + name;
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>(name, texture, rect, pivot, border);
        // The sprite carries the atlas's address; the picture's own address is on the shared
        // texture.
        sprite->SetAddress(r.address);
        sprites.push_back(std::move(sprite));
    }
    return std::make_shared<SpriteAtlas>(texture, std::move(sprites));
}

// The table lives outside State, so loaders registered at run time outlast a teardown. Keys
// include the dot and are matched exactly, case included.
std::map<std::string, LoaderEntry>& Loaders() {
    static std::map<std::string, LoaderEntry> loaders = [] {
        std::map<std::string, LoaderEntry> m;
        m[".json"] = {Kind::Text, LoadText, {}};
        m[".txt"] = {Kind::Text, LoadText, {}};
        m[".atlas"] = {Kind::Atlas, LoadAtlas, AtlasDependencies};
        m[".ogg"] = {Kind::Clip, LoadClip, {}};
        m[".wav"] = {Kind::Clip, LoadClip, {}};
        m[".png"] = {Kind::Picture, LoadPicture, {}};
        m[".jpg"] = {Kind::Picture, LoadPicture, {}};
        m[".jpeg"] = {Kind::Picture, LoadPicture, {}};
        return m;
    }();
    return loaders;
}

std::string ExtensionOf(std::string_view address) {
    auto slash = address.find_last_of('/');
    auto dot = address.find_last_of('.');
    // A dot in a folder name is no extension: "Assets/v1.2/readme" gives "".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
    return std::string(address.substr(dot));
}

const LoaderEntry* FindLoader(std::string_view address) {
    auto it = Loaders().find(ExtensionOf(address));
    return it == Loaders().end() ? nullptr : &it->second;
}

// One cached address. The asset stays null from the first LoadAsync until some load has read it,
// while refs already counts the loads waiting for it.
struct Entry {
    std::shared_ptr<Asset> asset;
    int refs = 0;
};

// Everything that a teardown resets. Addresses used as keys in cache, latencies and failing are
// canonical, so aliases must be converted before a lookup.
struct State {
    std::uint64_t world = 0;
    std::unordered_map<std::string, Entry> cache;
    std::vector<std::shared_ptr<detail::LoadOp>> pending;
    // Loads that had already finished when a callback was added, each with the first frame in
    // which that callback may run.
    std::vector<std::pair<std::shared_ptr<detail::LoadOp>, std::int64_t>> notify;
    std::vector<std::pair<std::shared_ptr<detail::Operation>, std::int64_t>> opNotify;
    std::vector<std::shared_ptr<detail::Operation>> operations;

    loop::ModuleHooks hooks;

    // Wins over defaultRoot unless it is empty.
    std::filesystem::path rootOverride;
    std::filesystem::path defaultRoot;

    int latency = 1;
    std::map<std::string, int, std::less<>> latencies;
    std::set<std::string, std::less<>> failing;
    std::map<test_hooks::OperationKind, std::string> failingOps;
    std::vector<Locator> catalogUpdate;
    std::map<std::string, std::int64_t, std::less<>> sizes;
};

// Kept outside State so that the count goes on after a reset; a new state never gets the number of
// the one before it.
std::uint64_t g_worlds = 0;
std::unique_ptr<State> g_state;

void Pump();

// A non-empty environment variable wins; otherwise it is the "assets" folder under the working
// directory, or under "." when that directory cannot be read.
std::filesystem::path DefaultRoot() {
    if (const char* env = std::getenv("GAME_ASSET_ROOT"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return (ec ? std::filesystem::path(".") : cwd) / "assets";
}

// Gives the state, creating it and registering its teardown on first use. The reference dies with
// a teardown, so do not hold it across code that may cause one.
State& S() {
    if (!g_state) {
        g_state = std::make_unique<State>();
        g_state->world = ++g_worlds;
        g_state->defaultRoot = DefaultRoot();
        teardown::Register([] {
            // The hooks are stored inside the state, so they are removed before it is freed.
            if (g_state) g_state->hooks.Remove();
            g_state.reset();
        });
    }
    auto& s = *g_state;
    s.hooks.Ensure([](loop::ModuleHooks& h) { h.Add(Phase::Async, Pump); });
    return s;
}

int LatencyOf(const State& s, std::string_view address) {
    auto it = s.latencies.find(address);
    int frames = it != s.latencies.end() ? it->second : s.latency;
    // At least one frame, so a load does not complete in the frame that asked for it and the
    // caller has time to add its callback. A setting of 0 acts as 1.
    return frames < 1 ? 1 : frames;
}

// Takes the list by value, so a callback that adds another to the same op does not change the
// vector being walked.
template <typename Handle, typename Fn>
void RunCallbacks(std::vector<Fn> callbacks, const Handle& handle) {
    for (auto& cb : callbacks) {
        if (!cb) continue;
        Guarded("asset callback", [&] { cb(handle); });
    }
}

// Gives back the op's ref at most once. At zero the cache entry goes, but the asset itself lives
// on for as long as someone holds its shared pointer.
void Uncount(State& s, detail::LoadOp& op) {
    if (!op.counted) return;
    op.counted = false;
    auto it = s.cache.find(op.address);
    if (it == s.cache.end()) return;
    if (--it->second.refs <= 0) s.cache.erase(it);
}

// Reads and builds an asset without looking at the cache; the callers decide whether to keep it.
// Null always comes with a reason in error.
std::shared_ptr<Asset> ReadAsset(const std::string& address, std::string& error) {
    auto path = ResolveAddress(address, &error);
    if (path.empty()) return nullptr;
    const LoaderEntry* loader = FindLoader(address);
    if (loader == nullptr || !loader->load) {
        error = "no loader for " + address;
        return nullptr;
    }
    LoadRequest request{address, path, {}};
    std::string why;
    if (!ReadFile(path, request.bytes, why)) {
        error = "cannot read " + address + ": " + why;
        return nullptr;
    }
    std::shared_ptr<Asset> asset;
    // Loaders can be registered from elsewhere, so what they throw is turned into a failed load
    // here instead of breaking out of Pump.
    try {
        asset = loader->load(request, error);
    } catch (const std::exception& e) {
        error = std::string("loader failed: ") + e.what();
        return nullptr;
    } catch (...) {
        error = "loader failed";
        return nullptr;
    }
    if (!asset) {
        if (error.empty()) error = "loader gave nothing for " + address;
        return nullptr;
    }
    // A loader may set an address of its own; only an empty one is filled in.
    if (asset->Address().empty()) asset->SetAddress(address);
    return asset;
}

// Settles one load as succeeded or failed. The forced failure is checked first, so it also hits an
// address whose asset is already cached.
void Complete(State& s, detail::LoadOp& op) {
    auto fail = [&](std::string error) {
        op.status = Status::Failed;
        op.error = std::move(error);
        // A failed load holds nothing, so its count goes now and not when the handle is released.
        Uncount(s, op);
    };
    if (s.failing.count(op.address) != 0) {
        fail("load of " + op.address + " failed (made to fail)");
        return;
    }
    // An earlier load of the same address may have filled the entry; taking its object is what
    // makes all holders share one.
    auto it = s.cache.find(op.address);
    if (it != s.cache.end() && it->second.asset) {
        op.result = it->second.asset;
        op.status = Status::Succeeded;
        return;
    }
    std::string error;
    auto asset = ReadAsset(op.address, error);
    if (!asset) {
        fail(error);
        return;
    }
    // Looked up again because the loader ran in between and may have changed the cache, which can
    // invalidate the old iterator.
    it = s.cache.find(op.address);
    if (it != s.cache.end()) it->second.asset = asset;
    op.result = std::move(asset);
    op.status = Status::Succeeded;
}

// Keeps a status the step has set itself; otherwise an empty error text means success.
void FinishOperation(detail::Operation& op) {
    op.percent = 1.0f;
    if (op.status == Status::None) op.status = op.error.empty() ? Status::Succeeded : Status::Failed;
}

// Works in four passes: loads that are due, late callbacks on finished loads, operations, and late
// callbacks on finished operations.
void Pump() {
    auto& s = S();
    std::uint64_t world = s.world;
    std::int64_t frame = Time::FrameCount();

    std::vector<std::shared_ptr<detail::LoadOp>> ready;
    // Loads still waiting move to the front and due ones to the back, both in the order they were
    // requested. The due ones are then taken out of the queue, so callbacks can start new loads
    // without disturbing this walk.
    auto keep = std::stable_partition(s.pending.begin(), s.pending.end(),
                                      [frame](const auto& op) { return op->readyFrame > frame; });
    ready.assign(std::make_move_iterator(keep), std::make_move_iterator(s.pending.end()));
    s.pending.erase(keep, s.pending.end());
    for (auto& op : ready) {
        // The callbacks of the load before this one may have torn the state down, or even caused a
        // new one to be built.
        if (!g_state || g_state->world != world) return;
        // Released before its turn: the count is already back and the file is not read.
        if (op->released) continue;
        Complete(*g_state, *op);
        RunCallbacks(std::move(op->callbacks), Access::Wrap(op));
        op->callbacks.clear();
    }

    if (!g_state || g_state->world != world) return;
    std::vector<std::shared_ptr<detail::LoadOp>> late;
    // Due entries are collected before any callback runs, because a callback may append to notify
    // and invalidate the iterator.
    for (auto it = g_state->notify.begin(); it != g_state->notify.end();) {
        if (it->second <= frame) {
            late.push_back(it->first);
            it = g_state->notify.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : late) {
        // Two callbacks added to a finished load make two entries; the first runs both and the
        // second finds the list empty.
        if (op->released || op->callbacks.empty()) continue;
        auto callbacks = std::move(op->callbacks);
        op->callbacks.clear();
        RunCallbacks(std::move(callbacks), Access::Wrap(op));
    }

    if (!g_state || g_state->world != world) return;
    // A copy, because steps and callbacks may add or remove operations while it is walked.
    auto operations = g_state->operations;
    for (auto& op : operations) {
        if (op->readyFrame > frame) continue;
        // Stays true when the step throws, so the operation ends with the error instead of running
        // again next frame.
        bool done = true;
        try {
            done = !op->step || op->step(*op);
        } catch (const std::exception& e) {
            op->error = e.what();
        }
        // An error text ends the operation even if the step asked to go on.
        if (!done && op->error.empty()) continue;
        FinishOperation(*op);
        if (!g_state || g_state->world != world) return;
        auto& list = g_state->operations;
        // Found by identity, since the list may have changed since the copy was made.
        list.erase(std::remove(list.begin(), list.end(), op), list.end());
        // Releasing an operation silences its callbacks only; its steps have still run to the end.
        if (op->released) continue;
        auto callbacks = std::move(op->callbacks);
        op->callbacks.clear();
        RunCallbacks(std::move(callbacks), Access::Wrap(op));
    }

    if (!g_state || g_state->world != world) return;
    std::vector<std::shared_ptr<detail::Operation>> lateOps;
    for (auto it = g_state->opNotify.begin(); it != g_state->opNotify.end();) {
        if (it->second <= frame) {
            lateOps.push_back(it->first);
            it = g_state->opNotify.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : lateOps) {
        if (op->released || op->callbacks.empty()) continue;
        auto callbacks = std::move(op->callbacks);
        op->callbacks.clear();
        RunCallbacks(std::move(callbacks), Access::Wrap(op));
    }
}

// Queues a step for Pump, starting no earlier than the next frame. The step is called once per
// frame until it returns true or leaves an error.
std::shared_ptr<detail::Operation> NewOperation(std::function<bool(detail::Operation&)> step, int latency = 1) {
    auto& s = S();
    auto op = std::make_shared<detail::Operation>();
    op->world = s.world;
    op->readyFrame = Time::FrameCount() + (latency < 1 ? 1 : latency);
    op->step = std::move(step);
    s.operations.push_back(op);
    return op;
}

// An operation that only reports, failing when a test asked this kind to fail.
std::shared_ptr<detail::Operation> SimpleOperation(test_hooks::OperationKind kind,
                                                   std::function<void(detail::Operation&)> fill) {
    auto& s = S();
    // Read when the operation is started, so a failure set or lifted afterwards does not change
    // one already queued.
    auto failing = s.failingOps.find(kind);
    std::string error = failing != s.failingOps.end() ? failing->second : std::string();
    return NewOperation([error, fill = std::move(fill)](detail::Operation& op) {
        if (!error.empty()) {
            op.error = error;
            // In the failing case fill is not called, so the result fields keep their defaults.
            op.status = Status::Failed;
        } else if (fill) {
            fill(op);
        }
        return true;
    });
}

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
    // The size test comes first because the subtraction would wrap around for a shorter text.
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

const char* StatusName(Status status) {
    switch (status) {
        case Status::None:
            return "None";
        case Status::Succeeded:
            return "Succeeded";
        case Status::Failed:
            return "Failed";
    }
    return "None";
}

// ---- handles

Status LoadHandle::GetStatus() const { return op_ ? op_->status : Status::None; }
const std::string& LoadHandle::Address() const { return op_ ? op_->address : kEmpty; }
const std::string& LoadHandle::Error() const { return op_ ? op_->error : kEmpty; }
std::shared_ptr<Asset> LoadHandle::Result() const { return op_ ? op_->result : nullptr; }

// Does nothing for an empty or released handle, an empty callback, or a load from before a
// teardown.
void LoadHandle::OnCompleted(std::function<void(const LoadHandle&)> callback) const {
    if (!op_ || op_->released || !callback || !g_state || g_state->world != op_->world) return;
    op_->callbacks.push_back(std::move(callback));
    // The load is already done and Pump will not complete it again, so the op is queued for the
    // next frame instead of calling back from inside this call.
    if (op_->status != Status::None) S().notify.emplace_back(op_, Time::FrameCount() + 1);
}

Status Operation::GetStatus() const { return op_ ? op_->status : Status::None; }
float Operation::PercentComplete() const { return op_ ? op_->percent : 0.0f; }
const std::string& Operation::Error() const { return op_ ? op_->error : kEmpty; }
const std::vector<std::string>& Operation::Catalogs() const { return op_ ? op_->catalogs : kNoNames; }
const std::vector<Locator>& Operation::Locators() const { return op_ ? op_->locators : kNoLocators; }
std::int64_t Operation::DownloadSize() const { return op_ ? op_->size : 0; }

// Follows the same rules as for a load, with its own late queue.
void Operation::OnCompleted(std::function<void(const Operation&)> callback) const {
    if (!op_ || op_->released || !callback || !g_state || g_state->world != op_->world) return;
    op_->callbacks.push_back(std::move(callback));
    if (op_->status != Status::None) S().opNotify.emplace_back(op_, Time::FrameCount() + 1);
}

// ---- addresses

std::string CanonicalAddress(std::string_view address) {
    // Turns "Assets/UI/Items.spriteatlasv2" into "Assets/UI/Items.atlas", so that every spelling
    // shares one cache entry and one loader. Other addresses pass unchanged.
    for (std::string_view alias : {std::string_view(".spriteatlasv2"), std::string_view(".spriteatlas")}) {
        if (EndsWith(address, alias)) {
            return std::string(address.substr(0, address.size() - alias.size())) + ".atlas";
        }
    }
    return std::string(address);
}

// Goes by the extension alone: the file need not exist and the address is not checked.
Kind KindOfAddress(std::string_view address) {
    const LoaderEntry* loader = FindLoader(CanonicalAddress(address));
    return loader ? loader->kind : Kind::Unknown;
}

std::filesystem::path Root() {
    auto& s = S();
    return s.rootOverride.empty() ? s.defaultRoot : s.rootOverride;
}

// An empty path goes back to the default root. Assets already cached stay as they are, even if
// they came from the old root.
void SetRoot(std::filesystem::path root) { S().rootOverride = std::move(root); }

// Turns an address into a file path, or an empty path with the reason in error. The name is
// checked first, then where links really lead. A file that does not exist passes; reading it is
// what fails.
std::filesystem::path ResolveAddress(std::string_view address, std::string* error) {
    auto refuse = [&](const char* why) {
        if (error) *error = std::string("address refused (") + why + "): " + std::string(address);
        return std::filesystem::path();
    };
    constexpr std::string_view kPrefix = "Assets/";
    std::string canonical = CanonicalAddress(address);
    if (!StartsWith(canonical, kPrefix)) return refuse("not under Assets/");
    // System calls end a name at a zero byte, so the name checked and the file opened could
    // differ.
    if (canonical.find('\0') != std::string::npos) return refuse("bad character");
    std::string rel = canonical.substr(kPrefix.size());
    if (!SafeRelative(rel)) return refuse("leaves the asset root");

    std::filesystem::path root = Root();
    std::filesystem::path path = root / rel;
    // a link inside the root may still point outside it
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        auto realRoot = std::filesystem::weakly_canonical(root, ec);
        auto realPath = std::filesystem::weakly_canonical(path, ec);
        if (ec) return refuse("cannot be resolved");
        // With the root at /game/assets, a link to /game/other/x gives "../other/x" and is
        // refused, while a file inside gives a path such as "UI/x". An empty result means that the
        // two have no common base.
        auto relative = realPath.lexically_relative(realRoot);
        if (relative.empty() || *relative.begin() == "..") return refuse("leaves the asset root");
    }
    return path;
}

// ---- loading

LoadHandle LoadAsync(std::string_view address) {
    auto& s = S();
    auto op = std::make_shared<detail::LoadOp>();
    op->world = s.world;
    op->address = CanonicalAddress(address);
    op->readyFrame = Time::FrameCount() + LatencyOf(s, op->address);
    // Creates the entry when the address is new. It is counted before anything is read, so
    // RefCount sees the load while IsCached is still false.
    s.cache[op->address].refs += 1;
    op->counted = true;
    s.pending.push_back(op);
    return Access::Wrap(std::move(op));
}

// Gives the load's count back and drops its callbacks. The result is not cleared, so the asset
// stays alive while a copy of the handle does.
void Release(const LoadHandle& handle) {
    const auto& op = Access::Op(handle);
    if (!op || !g_state || g_state->world != op->world) return;
    if (op->released) {
        log::Warning("asset released twice: " + op->address);
        return;
    }
    op->released = true;
    op->callbacks.clear();
    Uncount(*g_state, *op);
}

// Counts loads started and not yet given back, including those still waiting; assets obtained
// through LoadNow are not in it.
int RefCount(std::string_view address) {
    auto& s = S();
    auto it = s.cache.find(CanonicalAddress(address));
    return it == s.cache.end() ? 0 : it->second.refs;
}

bool IsCached(std::string_view address) {
    auto& s = S();
    auto it = s.cache.find(CanonicalAddress(address));
    return it != s.cache.end() && it->second.asset != nullptr;
}

// Loads within the call and takes no count. When no counted load holds the address, two calls read
// the file twice and give two objects. When LoadAsync is still waiting for it, the asset goes into
// that entry and the waiting load picks it up. The error is written only on failure.
std::shared_ptr<Asset> LoadNow(std::string_view address, std::string* error) {
    auto& s = S();
    std::string canonical = CanonicalAddress(address);
    std::string why;
    std::shared_ptr<Asset> asset;
    auto it = s.cache.find(canonical);
    if (s.failing.count(canonical) != 0) {
        why = "load of " + canonical + " failed (made to fail)";
    } else if (it != s.cache.end() && it->second.asset) {
        asset = it->second.asset;
    } else {
        asset = ReadAsset(canonical, why);
        // only a load that is counted keeps the asset in the cache
        it = s.cache.find(canonical);
        if (asset && it != s.cache.end()) it->second.asset = asset;
    }
    if (!asset && error) *error = why;
    return asset;
}

// Replaces any loader already set for the extension, which must include its dot. Assets in the
// cache are not loaded again.
void RegisterLoader(std::string extension, Kind kind, Loader loader, DependencyLister dependencies) {
    Loaders()[std::move(extension)] = LoaderEntry{kind, std::move(loader), std::move(dependencies)};
}

// ---- the asset system's own work

Operation DownloadDependencies(std::string_view address) {
    return DownloadDependencies(std::vector<std::string>{std::string(address)});
}

// Checks that the keys and what they depend on can be read, one address per frame, breadth first.
// Files are read but nothing is put in the cache, so a later load reads them again.
Operation DownloadDependencies(const std::vector<std::string>& keys) {
    struct Walk {
        std::deque<std::string> queue;
        // Addresses queued at any time, so a shared dependency is visited once and a cycle comes
        // to an end.
        std::set<std::string> seen;
        std::vector<std::string> missing;
        int done = 0;
    };
    // Held by shared pointer because the step is a copyable function object that must find the
    // same walk again next frame.
    auto walk = std::make_shared<Walk>();
    auto& s = S();
    int latency = 1;
    for (const auto& k : keys) {
        std::string canonical = CanonicalAddress(k);
        // The whole walk waits for the slowest of the keys asked for; dependencies found later add
        // no wait of their own.
        latency = std::max(latency, LatencyOf(s, canonical));
        if (walk->seen.insert(canonical).second) walk->queue.push_back(canonical);
    }
    auto op = NewOperation(
        [walk](detail::Operation& op) {
            if (!walk->queue.empty()) {
                std::string address = walk->queue.front();
                walk->queue.pop_front();
                std::string why;
                auto path = ResolveAddress(address, &why);
                LoadRequest request{address, path, {}};
                if (g_state->failing.count(address) != 0 || path.empty() || !ReadFile(path, request.bytes, why)) {
                    // A missing address does not stop the walk, so the final error can name all of
                    // them.
                    walk->missing.push_back(address);
                } else if (const LoaderEntry* loader = FindLoader(address); loader && loader->dependencies) {
                    for (auto& dep : loader->dependencies(request)) {
                        std::string canonical = CanonicalAddress(dep);
                        if (walk->seen.insert(canonical).second) walk->queue.push_back(canonical);
                    }
                }
                ++walk->done;
            }
            // Dependencies enlarge the total as they are found: one atlas key reads 0.5 after the
            // atlas itself and 1 after its picture.
            op.percent = static_cast<float>(walk->done) / static_cast<float>(walk->done + walk->queue.size());
            if (!walk->queue.empty()) return false;
            if (!walk->missing.empty()) {
                std::string list;
                for (const auto& m : walk->missing) list += (list.empty() ? "" : ", ") + m;
                op.error = "missing content: " + list;
            }
            return true;
        },
        latency);
    return Access::Wrap(op);
}

// Adds up the sizes given through SetDownloadSize; a key without one counts as zero, and a key
// listed twice counts twice. Keys are matched as written, with no alias conversion.
Operation GetDownloadSize(const std::vector<std::string>& keys) {
    std::int64_t total = 0;
    for (const auto& k : keys) {
        auto& sizes = S().sizes;
        if (auto it = sizes.find(k); it != sizes.end()) total += it->second;
    }
    return Access::Wrap(
        SimpleOperation(test_hooks::OperationKind::GetDownloadSize, [total](detail::Operation& op) { op.size = total; }));
}

Operation Initialize() {
    return Access::Wrap(SimpleOperation(test_hooks::OperationKind::Initialize, [](detail::Operation&) {
        // Reads the environment and working directory again when the operation runs. A root set
        // through SetRoot still wins.
        if (g_state) g_state->defaultRoot = DefaultRoot();
    }));
}

Operation CheckForCatalogUpdates() {
    std::vector<std::string> names;
    // The names are taken now, so a list set later does not reach an operation already started.
    for (const auto& l : S().catalogUpdate) names.push_back(l.id);
    return Access::Wrap(SimpleOperation(test_hooks::OperationKind::CheckForCatalogUpdates,
                                        [names](detail::Operation& op) { op.catalogs = names; }));
}

// Answers the locators whose id was asked for and ignores unknown ids. The stored list is left as
// it is, so another check reports the same catalogs.
Operation UpdateCatalogs(const std::vector<std::string>& catalogs) {
    std::vector<Locator> locators;
    for (const auto& l : S().catalogUpdate) {
        if (std::find(catalogs.begin(), catalogs.end(), l.id) != catalogs.end()) locators.push_back(l);
    }
    return Access::Wrap(SimpleOperation(test_hooks::OperationKind::UpdateCatalogs,
                                        [locators](detail::Operation& op) { op.locators = locators; }));
}

Operation CleanBundleCache() { return Access::Wrap(SimpleOperation(test_hooks::OperationKind::CleanBundleCache, {})); }

bool ClearDownloadCache() {
    S();
    return true;
}

// Unlike releasing a load, a second call is accepted without a warning, since there is no count to
// give back.
void Release(const Operation& operation) {
    const auto& op = Access::Op(operation);
    if (!op) return;
    op->released = true;
    op->callbacks.clear();
}

// ---- test hooks

namespace test_hooks {

// Affects only loads started afterwards, because the ready frame is fixed at the start. A latency
// set for one address wins over this one.
void SetLatencyFrames(int frames) { S().latency = frames; }
void SetLatencyFrames(std::string_view address, int frames) { S().latencies[CanonicalAddress(address)] = frames; }

// Looked at when a load completes, so it also reaches loads already waiting. DownloadDependencies
// reports such an address as missing.
void FailAddress(std::string_view address, bool fail) {
    auto& failing = S().failing;
    if (fail) {
        failing.insert(CanonicalAddress(address));
    } else if (auto it = failing.find(CanonicalAddress(address)); it != failing.end()) {
        failing.erase(it);
    }
}

// An empty error lifts the failure. DownloadDependencies does not look at this table; use
// FailAddress for it.
void FailOperation(OperationKind kind, std::string error) {
    if (error.empty()) {
        S().failingOps.erase(kind);
    } else {
        S().failingOps[kind] = std::move(error);
    }
}

void SetCatalogUpdate(std::vector<Locator> locators) { S().catalogUpdate = std::move(locators); }
// The key is stored as written and must match the one passed to GetDownloadSize exactly.
void SetDownloadSize(std::string_view key, std::int64_t bytes) { S().sizes[std::string(key)] = bytes; }

}  // namespace test_hooks

}  // namespace eng::assets
