/*
 * Loads a simulated device from a JSON document and checks it. Load validates the name, reads and
 * parses the file, and hands the document to Read, which checks each field through ReadInt.
 * Problems in the document are gathered in the AssetLoadContext instead of stopping at the first,
 * so one run reports as many as it can. The caller's profile is written only when everything
 * passed.
 */
#include "engine/device/DeviceProfile.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/Log.hpp"

namespace engine {
namespace {

// A whole number in [min, max] or a reason.
bool ReadInt(const nlohmann::json& doc, const char* key, int min, int max, bool required, int& out, AssetLoadContext& ctx,
             const std::string& prefix = "") {
    const auto it = doc.find(key);
    if (it == doc.end()) {
        if (required) ctx.Fail(prefix + key, "missing");
        // A missing optional key counts as success and leaves out at the value it had.
        return !required;
    }
    // A number written with a fraction is refused, even 8.0.
    if (!it->is_number_integer()) {
        ctx.Fail(prefix + key, "expected a whole number");
        return false;
    }
    // Read as 64 bits so that the range is checked before narrowing; as a 32-bit int, 4294967297
    // would turn into 1 and pass.
    const auto v = it->get<int64_t>();
    if (v < min || v > max) {
        ctx.Fail(prefix + key, "expected a number from " + std::to_string(min) + " to " + std::to_string(max));
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Since '/' and '.' are refused, a name such as "../x" cannot form a path out of the folder. The
// length limit is 64 characters.
bool DeviceProfile::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

bool DeviceProfile::Read(const nlohmann::json& doc, AssetLoadContext& ctx, DeviceProfile& out) {
    if (!doc.is_object()) {
        ctx.Fail("", "expected an object");
        return false;
    }
    // The context may arrive with earlier errors, so success means that none were added here.
    const size_t before = ctx.Errors().size();
    DeviceProfile p;
    // The name is not a field of the document; it is carried over from the caller, where Load sets
    // it from the file name.
    p.name = out.name;
    if (const auto t = doc.find("type"); t == doc.end() || *t != "DeviceProfile") ctx.Fail("type", "expected \"DeviceProfile\"");
    // An absent platform is no error and keeps the default, "Android".
    if (const auto it = doc.find("platform"); it != doc.end()) {
        if (!it->is_string() || (*it != "Android" && *it != "Linux")) {
            ctx.Fail("platform", "expected \"Android\" or \"Linux\"");
        } else {
            p.platform = it->get<std::string>();
        }
    }
    constexpr int MAX_MB = 1 << 24;  // 16 TB: anything larger is a typing error
    // The results are ignored on purpose: a failure is already recorded in ctx, and the remaining
    // fields are still checked.
    ReadInt(doc, "processorCount", 1, 1024, true, p.processorCount, ctx);
    ReadInt(doc, "systemMemorySize", 0, MAX_MB, true, p.systemMemorySize, ctx);
    ReadInt(doc, "graphicsMemorySize", 0, MAX_MB, true, p.graphicsMemorySize, ctx);
    ReadInt(doc, "screenWidth", 1, 16384, true, p.screenWidth, ctx);
    ReadInt(doc, "screenHeight", 1, 16384, true, p.screenHeight, ctx);
    if (const auto it = doc.find("safeArea"); it != doc.end()) {
        if (!it->is_object()) {
            ctx.Fail("safeArea", "expected an object of left, right, top and bottom margins");
        } else {
            ReadInt(*it, "left", 0, 16384, false, p.safeLeft, ctx, "safeArea.");
            ReadInt(*it, "right", 0, 16384, false, p.safeRight, ctx, "safeArea.");
            ReadInt(*it, "top", 0, 16384, false, p.safeTop, ctx, "safeArea.");
            ReadInt(*it, "bottom", 0, 16384, false, p.safeBottom, ctx, "safeArea.");
            // At least one pixel must remain each way: on a width of 2400, margins of 100 and 2300
            // are refused. A screen size that failed above still counts as 1 here, so any margin
            // along it adds this error too.
            if (p.safeLeft + p.safeRight >= p.screenWidth || p.safeTop + p.safeBottom >= p.screenHeight)
                ctx.Fail("safeArea", "the margins leave no screen");
        }
    }
    if (ctx.Errors().size() != before) return false;
    out = p;
    return true;
}

bool DeviceProfile::Load(const std::string& name, DeviceProfile& out) {
    if (!IsValidName(name)) {
        Log::Error("Device profile \"" + name + "\": not a profile name (letters, digits, '-' and '_')");
        return false;
    }
    const std::string file = std::string(FOLDER) + "/" + name + ".json";
    AssetLoadContext ctx(file);
    std::ifstream in(AssetDatabase::ContentRoot() + "/" + file, std::ios::binary);
    if (!in) {
        Log::Error("Device profile \"" + name + "\": no such profile (" + file + ")");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off, so broken text gives a discarded value, tested below.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    DeviceProfile p;
    p.name = name;
    if (doc.is_discarded()) {
        ctx.Fail("", "not JSON");
    } else {
        // The result is not needed, since ctx is new here and the check below sees whatever Read
        // recorded.
        Read(doc, ctx, p);
    }
    if (!ctx.Ok()) {
        for (const auto& e : ctx.Errors()) Log::Error("Content error: " + e);
        return false;
    }
    out = p;
    return true;
}

}  // namespace engine
