/*
 * Gives the engine tests their types, folders and clean starting state. RegisterTestTypes
 * registers the platform's types, then Colour and Tuning, then Probe, which has fields of both.
 * Probe's hooks append to one journal shared by the process, and SetUp empties it so that a test
 * sees only its own entries. Content must be written before MakeEngine starts the fixture's
 * engine.
 */
#include "TestSupport.h"

#include <unistd.h>

#include <atomic>

#include "platform/RegisterPlatformTypes.h"

namespace kestra::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

void RegisterTestTypes() {
    RegisterPlatformTypes();
    Registry& r = Registry::Get();
    r.Enum<Colour>("Colour", {{"Red", 0}, {"Green", 1}, {"Blue", 2}});
    r.Record<Tuning>("Tuning")
        .Field("count", &Tuning::count)
        .Field("speed", &Tuning::speed)
        .Field("label", &Tuning::label)
        .Field("steps", &Tuning::steps);
    r.Component<Probe>("Probe")
        .Field("number", &Probe::number)
        .Field("amount", &Probe::amount)
        .Field("flag", &Probe::flag)
        .Field("text", &Probe::text)
        .Field("colour", &Probe::colour)
        .Field("offset", &Probe::offset)
        .Field("tint", &Probe::tint)
        .Field("names", &Probe::names)
        .Field("tuning", &Probe::tuning)
        .Field("tunings", &Probe::tunings)
        .Field("other", &Probe::other)
        .Field("spot", &Probe::spot)
        .Field("partner", &Probe::partner)
        .Field("spawn", &Probe::spawn)
        .Field("onPing", &Probe::onPing)
        .Field("onCount", &Probe::onCount)
        .Method("Ping", &Probe::Ping)
        .Method("Count", &Probe::Count)
        .Method("Say", &Probe::Say);
}

TempDir::TempDir() {
    // The process id keeps parallel test runs apart, and the counter separates folders within one
    // run.
    static std::atomic<int> counter{0};
    path_ = (std::filesystem::temp_directory_path() /
             ("kestra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    // Process ids are reused, so an earlier run that crashed may have left a folder of this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload reports failures without throwing, which would end the program in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& text) const {
    auto p = std::filesystem::path(path_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

void EngineTest::RegisterTypes() {
    RegisterOnce(&RegisterTestTypes);
}

void EngineTest::SetUp() {
    Journal().clear();
    EngineFixture::SetUp();
    // Copied after the base SetUp, so the values it sets are the ones seen.
    contentDir = ContentDir();
    dataDir = dataDir_;
}

void EngineTest::Folder::Write(const std::string& relative, const std::string& text) const {
    auto p = std::filesystem::path(root) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

Engine& EngineTest::MakeEngine() {
    StartEngine();
    return *engine_;
}

}  // namespace kestra::test
