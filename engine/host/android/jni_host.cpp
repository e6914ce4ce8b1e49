// Built only for Android (GAME_ANDROID): the host interface over JNI.
#include "engine/host/android/jni_host.h"

#include <SDL.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng::host {
namespace {

std::string ToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(text, chars);
    return out;
}

bool Failed(JNIEnv* env, std::string_view method) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    log::Error("host call " + std::string(method) + " threw");
    return true;
}

class JniHost final : public Host {
public:
    JniHost() {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        jobject activity = env != nullptr ? static_cast<jobject>(SDL_AndroidGetActivity()) : nullptr;
        if (activity == nullptr) return;
        activity_ = env->NewGlobalRef(activity);
        class_ = static_cast<jclass>(env->NewGlobalRef(env->GetObjectClass(activity)));
        env->DeleteLocalRef(activity);
    }
    ~JniHost() override {
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (env == nullptr) return;
        if (activity_ != nullptr) env->DeleteGlobalRef(activity_);
        if (class_ != nullptr) env->DeleteGlobalRef(class_);
    }

    bool IsAvailable() const override { return activity_ != nullptr; }
    std::string CallStatic(std::string_view method, const Args& args) override { return Invoke(true, method, args); }
    std::string Call(std::string_view method, const Args& args) override { return Invoke(false, method, args); }

private:
    // Java overloads differ by parameters only, so the parameters are built from the
    // arguments; a method answers String or nothing, tried in that order.
    std::string Invoke(bool isStatic, std::string_view method, const Args& args) {
        if (activity_ == nullptr) return {};
        JNIEnv* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
        if (env == nullptr) return {};
        std::string params = "(";
        std::vector<jvalue> values(args.size());
        std::vector<jobject> locals;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (const int* n = std::get_if<int>(&args[i])) {
                params += 'I';
                values[i].i = *n;
            } else if (const bool* b = std::get_if<bool>(&args[i])) {
                params += 'Z';
                values[i].z = *b ? JNI_TRUE : JNI_FALSE;
            } else {
                params += "Ljava/lang/String;";
                jstring s = env->NewStringUTF(std::get<std::string>(args[i]).c_str());
                values[i].l = s;
                locals.push_back(s);
            }
        }
        params += ')';
        const std::string name(method);
        std::string result;
        auto find = [&](const std::string& signature) -> jmethodID {
            jmethodID id = isStatic ? env->GetStaticMethodID(class_, name.c_str(), signature.c_str())
                                    : env->GetMethodID(class_, name.c_str(), signature.c_str());
            if (id == nullptr) env->ExceptionClear();
            return id;
        };
        if (jmethodID id = find(params + "Ljava/lang/String;")) {
            jobject answer = isStatic ? env->CallStaticObjectMethodA(class_, id, values.data())
                                      : env->CallObjectMethodA(activity_, id, values.data());
            if (!Failed(env, name) && answer != nullptr) result = ToUtf8(env, static_cast<jstring>(answer));
            if (answer != nullptr) env->DeleteLocalRef(answer);
        } else if (jmethodID id = find(params + "V")) {
            if (isStatic) {
                env->CallStaticVoidMethodA(class_, id, values.data());
            } else {
                env->CallVoidMethodA(activity_, id, values.data());
            }
            Failed(env, name);
        } else {
            log::Warning("host has no " + std::string(isStatic ? "static " : "") + "method " +
                         DescribeShape(method, args));
        }
        for (jobject l : locals) env->DeleteLocalRef(l);
        return result;
    }

    jobject activity_ = nullptr;
    jclass class_ = nullptr;
};

}  // namespace

std::unique_ptr<Host> MakeAndroidHost() { return std::make_unique<JniHost>(); }

}  // namespace eng::host

// GameActivity.nativeSendMessage(object, method, arg): the activity's answers, from any thread.
extern "C" JNIEXPORT void JNICALL Java_org_nailpuzzle_game_GameActivity_nativeSendMessage(JNIEnv* env, jclass,
                                                                                         jstring object,
                                                                                         jstring method,
                                                                                         jstring arg) {
    eng::host::SendToObject(eng::host::ToUtf8(env, object), eng::host::ToUtf8(env, method),
                            eng::host::ToUtf8(env, arg));
}
