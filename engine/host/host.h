#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::host {

// What the host activity's methods take: Java int, boolean and String.
using Arg = std::variant<int, bool, std::string>;
using Args = std::vector<Arg>;

// The activity the game runs in, reached by Java method name. Calls run on the main
// thread and answer the method's String result, or "" when it has none. Answers that
// come later arrive as messages (SendToObject).
class Host {
public:
    virtual ~Host() = default;
    virtual bool IsAvailable() const = 0;
    // A static method of the activity's class.
    virtual std::string CallStatic(std::string_view method, const Args& args) = 0;
    // A method of the activity object.
    virtual std::string Call(std::string_view method, const Args& args) = 0;
    // Once per frame in the platform pump, before a message is handed out.
    virtual void Tick() {}
};

// The host in use. Off the device it is the unavailable host until one is installed:
// not available, every call does nothing and answers "".
Host& Current();
// Installs a host until the next teardown (or the next Install).
void Install(std::unique_ptr<Host> host);
std::unique_ptr<Host> MakeUnavailable();

// Queues a message for the scene object named `object`: its components' method `method`
// (from the component method table) is called with `arg`. Any thread may send. Messages are
// handed out on the main thread in the platform pump, one per frame, in arrival order;
// one for an object that does not exist then is logged and dropped.
void SendToObject(std::string object, std::string method, std::string arg);
int MessagesWaiting();

// "showReward()", "vibrate(30)", "purchase(\"id\")": for log lines, on one line (line breaks as \n).
std::string Describe(std::string_view method, const Args& args);
// The same with each text only counted ("ackPurchase(text of 64 characters)"), for a call
// whose texts may be secret: one that no method answers may be an acknowledgement's token.
std::string DescribeShape(std::string_view method, const Args& args);

}  // namespace eng::host
