// The scene configuration record (Tovi_JSONHelper): whatever the record holds, reading and writing its
// fields never throws, and
//  - a record that is not a JSON object reads as empty text for every field;
//  - an object's field reads as its text when it is one, empty when it is null or missing, else as
//    its JSON text;
//  - after a set on an object or on null, the field reads as the value set, the record is an object
//    and every other field is as it was; a set on anything else leaves the record as it was.
// The record is the input as JSON when it parses, else the input as one JSON text; one byte may also
// put the fuzzer's value into a field as a number, a list or an object (values code builds, which
// need not be valid UTF-8).
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzSupport.h"
#include "appflow/Tovi_JSONHelper.h"
#include "engine/Log.h"

using nlohmann::json;

namespace {

const char* const kFields[] = {"sceneId", "bundleName"};

std::string Read(const json& record, int field) {
    return field == 0 ? Tovi_JSONHelper::GetSceneIDName(record) : Tovi_JSONHelper::GetBundleName(record);
}

void Write(json& record, int field, const std::string& value) {
    if (field == 0)
        Tovi_JSONHelper::SetSceneIDName(record, value);
    else
        Tovi_JSONHelper::SetBundleName(record, value);
}

// What a field of the record should read as.
std::string Expected(const json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump(-1, ' ', false, json::error_handler_t::replace);
}

void Check(const json& record) {
    for (int f = 0; f < 2; ++f) {
        std::string got;
        try {
            got = Read(record, f);
        } catch (const std::exception& e) {
            FUZZ_CHECK(false, std::string("reading ") + kFields[f] + " threw: " + e.what());
        }
        FUZZ_CHECK(got == Expected(record, kFields[f]),
                   std::string(kFields[f]) + " reads as '" + got + "', not as the record holds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    const uint8_t mode = data.ConsumeIntegral<uint8_t>();
    const std::string value = data.ConsumeRandomLengthString(64);
    const std::string text = data.ConsumeRemainingBytesAsString();

    json record = json::parse(text, nullptr, false);
    if (record.is_discarded()) record = text;
    // A field that code set to something other than a text.
    if (record.is_object() && (mode & 0x80)) {
        const char* key = kFields[mode & 1];
        switch ((mode >> 1) & 3) {
            case 0:
                record[key] = json::array({value});
                break;
            case 1:
                record[key] = json::object({{value, value}});
                break;
            case 2:
                record[key] = static_cast<int>(value.size());
                break;
            default:
                record[key] = !value.empty();
                break;
        }
    }
    Check(record);

    for (int f = 0; f < 2; ++f) {
        json changed = record;
        try {
            Write(changed, f, value);
        } catch (const std::exception& e) {
            FUZZ_CHECK(false, std::string("setting ") + kFields[f] + " threw: " + e.what());
        }
        if (record.is_object() || record.is_null()) {
            FUZZ_CHECK(changed.is_object(), "a set left the record no object");
            FUZZ_CHECK(Read(changed, f) == value,
                       std::string(kFields[f]) + " does not read as the value set");
            json before = record.is_null() ? json::object() : record;
            before.erase(kFields[f]);
            json after = changed;
            after.erase(kFields[f]);
            FUZZ_CHECK(before == after, std::string("setting ") + kFields[f] + " changed another field");
            // Setting it twice: still one field, of the last value.
            Write(changed, f, value + "x");
            FUZZ_CHECK(Read(changed, f) == value + "x", "a second set did not replace the first");
            FUZZ_CHECK(changed.size() == after.size() + 1, "a second set left two fields of one name");
        } else {
            FUZZ_CHECK(changed == record, "a set changed a record that is not an object");
        }
        Check(changed);
    }
    return 0;
}
