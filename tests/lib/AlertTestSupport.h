// Answering the alerts that the code under test shows. An alert blocks
// the thread that shows it, so the call runs on a thread of its own while
// the test reads the alert from the headless display and clicks its first
// button; the alert may also come from another loop after the call.
#ifndef PELKO_ALERT_TEST_SUPPORT_H
#define PELKO_ALERT_TEST_SUPPORT_H

#include <Alert.h>
#include <Button.h>
#include <TextView.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/interface/InterfaceTestSupport.h"

namespace pelko_test {

struct AlertSeen {
	bool						shown = false;
	std::string					text;
	std::vector<std::string>	buttons;
	alert_type					type = B_EMPTY_ALERT;
};


// Runs call, which must show one alert titled "Title" (or have one shown),
// answers the alert with its first button and returns what the alert
// showed once call has returned and the alert has gone.
template<typename Call>
AlertSeen
AnswerAlert(Call&& call)
{
	std::thread caller(std::forward<Call>(call));

	AlertSeen seen;
	BLooper* window = Screen().WaitForWindow("Title");
	BAlert* alert = dynamic_cast<BAlert*>(window);
	EXPECT_NE(alert, nullptr) << "no alert came up";
	if (alert != nullptr) {
		Screen().WaitUntilIdle(alert);
		seen.shown = true;
		BButton* first = nullptr;
		if (alert->Lock()) {
			seen.text = alert->TextView()->Text();
			for (int32 i = 0; alert->ButtonAt(i) != nullptr; i++)
				seen.buttons.push_back(alert->ButtonAt(i)->Label());
			seen.type = alert->Type();
			first = alert->ButtonAt(0);
			alert->Unlock();
		}
		if (first != nullptr) {
			Screen().Click(CenterOf(first));
			// An alert the call left to another loop (a failure told
			// later) may outlive the call: it is gone before the next.
			Screen().WaitUntilIdle(alert);
		}
	}
	caller.join();
	return seen;
}

}	// namespace pelko_test

#endif	// PELKO_ALERT_TEST_SUPPORT_H
