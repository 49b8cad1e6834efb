// Recording a session as a scenario script: clicks on buttons by path, other presses, drags and
// keys, with waits that put each command back in the frame it came in; a replay of the recording
// records the same script again and checks what the session ended with.
#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "app/record/SessionRecorder.h"
#include "script_support.h"

namespace kestra::test {
namespace {

const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"id": "status", "name": "Status", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 50]},
      {"type": "Text", "text": "none"}]},
    {"name": "Menu", "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "status", "component": "Text", "method": "SetText", "arg": "went"}]}]}]},
    {"name": "Other", "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchoredPosition": [-300, 0], "sizeDelta": [200, 100]},
        {"type": "Image"}, {"type": "Button"}]}]}]}]})";

class SessionRecorderTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        LoadScene("Record", kScene);
    }
    // Plays the script with a recorder on; returns the recording.
    std::string PlayRecorded(const std::string& script, int* status = nullptr) {
        std::string path = dataDir() + "/session.kes";
        std::filesystem::create_directories(dataDir());
        {
            SessionRecorder recorder(*engine, path);
            EXPECT_TRUE(recorder.ok());
            int s = Play(script);
            if (status) *status = s;
            recorder.Close();
        }
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The recording without its first line (which names the file) and its seed (taken from the
    // clock by each test engine).
    static std::string Body(const std::string& recording) {
        std::string body = recording.substr(recording.find('\n') + 1);
        size_t seed = body.find("# seed: ");
        if (seed != std::string::npos) body.erase(seed, body.find('\n', seed) + 1 - seed);
        return body;
    }
};

TEST_F(SessionRecorderTest, WritesClicksPressesDragsAndKeysInTheirFrames) {
    std::string recorded = PlayRecorded(
        "wait 0.25\nclick Menu/Go\npress 100 600\nmove 40 -30 0.25\nmove -10 0\nrelease\nkey Escape 0.5\n"
        "click Other/Go\nwait 1\n");
    // Waits end half a frame early, so that the replay, which steps with the recorded frame times,
    // lands on the recorded frame.
    EXPECT_THAT(recorded, ::testing::HasSubstr("# scene: Record\n# seed: "));
    EXPECT_THAT(recorded, ::testing::HasSubstr("# ads: none\n"
                                               "screen 1280 720\n"
                                               "wait 0.241667\n"
                                               "click Go\n"  // the shortest path that reaches it
                                               "press 100 600\n"
                                               "move 40 -30 0.241667\n"
                                               "move -10 0\n"
                                               "release\n"
                                               "key Escape 0.491667\n"
                                               "click Other/Go\n"));
    EXPECT_THAT(recorded, ::testing::HasSubstr("wait 0.991667\n"
                                               "frame-times 0.0166666667*"));
    EXPECT_THAT(recorded, ::testing::HasSubstr("# The session ended here:\n"
                                               "wait-scene Record 1\n"));
}

TEST_F(SessionRecorderTest, AReplayDoesWhatWasRecordedAndEndsWhereTheSessionDid) {
    std::string first = PlayRecorded(
        "wait 0.1\nclick Go\npress 640 360\nmove 25 5 0.1\nwait 0.3\nrelease\n"
        "click Menu/Go\nwait 0.5\n");
    MakeEngine(KESTRA_CONTENT_DIR);
    LoadScene("Record", kScene);
    int status = -1;
    std::string again = PlayRecorded(Body(first), &status);
    EXPECT_EQ(status, 0) << runner->failure();
    EXPECT_EQ(Body(again), Body(first));
}

TEST_F(SessionRecorderTest, APressThatDragsOffAButtonIsNoClick) {
    // The press starts on the button, but the pointer moves before the release.
    std::string recorded = PlayRecorded("click Other/Go\npress 940 360\nmove 0 40\nrelease\n");
    EXPECT_THAT(recorded, ::testing::HasSubstr("click Other/Go\npress 940 360\nmove 0 40\nrelease\n"));
}

TEST_F(SessionRecorderTest, AReplayThatPartsFromTheRecordingSaysWhere) {
    std::string first = PlayRecorded("click Menu/Go\nwait 0.2\n");
    // The same buttons in another scene: the replay does it all, then finds it is elsewhere.
    LoadScene("Elsewhere", kScene);
    EXPECT_EQ(Play(Body(first)), 1);
    EXPECT_THAT(runner->failure(), ::testing::HasSubstr("wait-scene Record"));
}

}  // namespace
}  // namespace kestra::test
