// Progress of an asynchronous operation (a scene load): progress runs from 0 to 1 and isDone
// becomes true when the operation has finished.
#pragma once

namespace kestra {

struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    // While false, a scene load stops at 0.9 and does not activate the new scene.
    bool allowSceneActivation = true;
    bool failed = false;
};

}  // namespace kestra
