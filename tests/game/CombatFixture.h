// The scripting engine fixture with what fights need: a WAV file for impact sounds, bullet
// templates, enemies with an animator ("Idle", "Shoot", "Death"), walls, and the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ScriptingFixture.h"
#include "game/combat/Bullet.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/motion/Animator.h"
#include "platform/motion/PathFollower.h"
#include "platform/physics/BoxCollider.h"

namespace kestra::test {

// A ride that writes "resume" into the journal when it is resumed.
class JournalRide : public PathFollower {
  protected:
    void OnResume() override { Journal().push_back("resume"); }
};

class CombatFixture : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        Write("audio/hit.wav", SilentWav());
        WriteTemplate("Combat/Blood", R"({ "name": "Blood" })");
        WriteTemplate("Combat/TestBullet", R"({ "name": "Bullet", "transform": { "rotation": [0, 90, 0] },
          "components": [ { "type": "SphereCollider", "radius": 0.1 }, { "type": "MeshRenderer", "mesh": "Sphere" },
                          { "type": "AudioSource", "playOnAwake": false },
                          { "type": "Bullet", "audioClips": ["hit"], "impactEffect": "Combat/Blood" } ] })");
        // Stays where it was made until its long flight is over.
        WriteTemplate("Combat/SlowBullet",
                      R"({ "name": "Slow bullet", "transform": { "rotation": [0, 90, 0] },
          "components": [ { "type": "Bullet", "speed": 0, "HitTime": 100, "audioClips": ["hit"] } ] })");
        StartEngine();
    }

    // 0.1 s of silence, mono 16-bit at 8 kHz.
    static std::string SilentWav() {
        const uint32_t bytes = 1600;
        std::string s = "RIFF";
        auto u32 = [&s](uint32_t v) {
            for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&s](uint32_t v) {
            for (int i = 0; i < 2; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        u32(36 + bytes);
        s += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        s += "data";
        u32(bytes);
        s.append(bytes, '\0');
        return s;
    }

    // A live enemy: a 1-unit box tagged "Enemy" with an animator that can shoot and die.
    GameObject* MakeEnemy(const std::string& name, Vec3 at) {
        GameObject* o = world().CreateObject(name);
        o->tag = "Enemy";
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        auto* anim = o->AddComponent<Animator>();
        AnimatorState idle, shoot, death;
        idle.name = "Idle";
        shoot.name = "Shoot";
        shoot.exitTime = 0.3f;
        shoot.next = "Idle";
        death.name = "Death";
        anim->states = {idle, shoot, death};
        anim->transitions = {{"Idle", "Shoot", "Shoot"}, {"", "Death", "Death"}};
        return o;
    }
    GameObject* MakeWall(const std::string& name, Vec3 at, const std::string& tag = "Untagged") {
        GameObject* o = world().CreateObject(name);
        o->tag = tag;
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>();
        return o;
    }
    // A bullet from the test template, flying to `target`.
    Bullet* Shoot(Vec3 from, Vec3 target) {
        GameObject* o = Instantiate(LoadTemplate("Combat/TestBullet"), from);
        auto* b = o->GetComponent<Bullet>();
        b->target = target;
        return b;
    }
    std::vector<GameObject*> Named(const std::string& name) { return world().FindAll(name, true); }
    // Info lines that are exactly `text`.
    int InfoLines(const std::string& text) const {
        int n = 0;
        for (const auto& l : log_.Lines())
            if (l.level == LogLevel::Info && l.text == text) ++n;
        return n;
    }
    int HitSounds() { return engine_->Service<AudioSystem>().PlayCount("hit"); }

    LogCapture log_;
};

}  // namespace kestra::test
