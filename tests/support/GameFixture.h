// The game's part of the test fixture, on the kit's: the game's types registered too, for the
// game layer's tests.
#pragma once

#include "game/RegisterGameTypes.h"
#include "support/SessionFixture.h"

namespace kestra::test {

class GameFixture : public SessionFixture {
  protected:
    using SessionFixture::SessionFixture;

    void RegisterTypes() override {
        SessionFixture::RegisterTypes();
        RegisterOnce(&RegisterGameTypes);
    }
};

}  // namespace kestra::test
