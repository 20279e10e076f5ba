#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/ui/UIEvent.h"

using Engine::UIEvent;

namespace {

// A call goes to the listeners there were when it began, whatever they do to the list.
TEST(UIEventTest, ACallReachesTheListenersItBeganWithWhateverTheyChange) {
  UIEvent<int> event;
  std::vector<int> heard;
  int second = 0;
  event.AddListener([&](int v) {
    heard.push_back(v);
    event.RemoveListener(second);                                  // still called this time
    event.AddListener([&](int w) { heard.push_back(100 + w); });   // called from the next time
  });
  second = event.AddListener([&](int v) { heard.push_back(10 + v); });

  event.Invoke(1);
  EXPECT_EQ(heard, (std::vector<int>{1, 11}));
  heard.clear();
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{2, 102}));
  EXPECT_EQ(event.listenerCount(), 3);
}

// A listener may destroy the widget that owns the event: the rest of the call still runs.
TEST(UIEventTest, AListenerMayDestroyTheEventItIsCalledFrom) {
  auto event = std::make_unique<UIEvent<>>();
  int calls = 0;
  event->AddListener([&] {
    ++calls;
    event.reset();
  });
  event->AddListener([&] { ++calls; });
  event->Invoke();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(event, nullptr);
}

TEST(UIEventTest, RemovingAllListenersOrAnUnknownIdLeavesAWorkingEvent) {
  UIEvent<> event;
  event.RemoveListener(7);
  event.Invoke();
  int calls = 0;
  event.AddListener([&] { ++calls; });
  event.RemoveAllListeners();
  event.Invoke();
  EXPECT_EQ(calls, 0);
  event.AddListener([&] { ++calls; });
  event.Invoke();
  EXPECT_EQ(calls, 1);
}

}  // namespace
