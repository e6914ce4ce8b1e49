package org.nailpuzzle.game;

import org.libsdl.app.SDLActivity;

/**
 * The activity the game runs in. The game calls these methods by name through JNI (static
 * ones on the class, the others on the activity) and hears back through
 * {@link SdkCallbacks}, whose messages reach the scene object by name.
 */
public class GameActivity extends SDLActivity {
    private static volatile Sdk sdk = new NoSdk();
    private static final SdkCallbacks callbacks = new SdkCallbacks();

    /** The SDK adapter installs itself here when the activity starts. */
    public static void setSdk(Sdk value) { sdk = value == null ? new NoSdk() : value; }
    public static SdkCallbacks callbacks() { return callbacks; }

    private static native void nativeSendMessage(String object, String method, String arg);

    /** Any thread; the game hands messages out on its own thread, one per frame. */
    public static void sendMessage(String object, String method, String arg) {
        nativeSendMessage(object, method, arg);
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    // static methods

    public static void showReward() { sdk.showReward(); }
    public static void showInterstitial() { sdk.showInterstitial(); }
    public static void showBanner() { sdk.showBanner(); }
    public static void hideBanner() { sdk.hideBanner(); }
    public static void purchase(String productId) { sdk.purchase(productId); }
    public static void subscribe(String productId) { sdk.subscribe(productId); }
    public static String getProductList() { return orEmpty(sdk.getProductList(), "[]"); }
    public static String getPurchaseInfoList() { return orEmpty(sdk.getPurchaseInfoList(), "[]"); }
    public static String isSubscribeValid(String productId) { return orEmpty(sdk.isSubscribeValid(productId), "0"); }
    public static void RequestUnAckOrderList() { sdk.requestUnAckOrderList(); }
    public static void ackPurchase(String purchaseToken) { sdk.ackPurchase(purchaseToken); }
    public static void shareMessage() { sdk.shareMessage(); }
    public static void vibrate(int time) { sdk.vibrate(time); }
    public static void vibrate(int time1, int time2, int loop) { sdk.vibrate(time1, time2, loop); }
    public static void vibrateCancel() { sdk.vibrateCancel(); }
    public static void trackEvent1(String name) { sdk.trackEvent1(name); }
    public static void trackEvent2(String name, String json) { sdk.trackEvent2(name, json); }
    public static void setSuperProperties(String json) { sdk.setSuperProperties(json); }
    public static void userEventAdd(String json) { sdk.userEventAdd(json); }
    public static void userEventUnset(String json) { sdk.userEventUnset(json); }
    public static void userEventSetOnce(String json) { sdk.userEventSetOnce(json); }
    public static void userEventSet(String json) { sdk.userEventSet(json); }
    public static void trackAdjustEvent(String token) { sdk.trackAdjustEvent(token); }
    public static void trackAdjustEvent(String token, String key, String value) { sdk.trackAdjustEvent(token, key, value); }
    public static void SetLevelWin(int level) { sdk.setLevelWin(level); }

    // instance methods

    public void requestReview() { sdk.requestReview(); }
    public void setSplashAdDisable(boolean disable) { sdk.setSplashAdDisable(disable); }
    public void setLevelStart(int level) { sdk.setLevelStart(level); }
    public void setLevelLose(int level, int progress) { sdk.setLevelLose(level, progress); }

    private static String orEmpty(String value, String empty) { return value == null ? empty : value; }

    /** Stands in until the SDK adapter is installed. */
    private static final class NoSdk implements Sdk {
        public void showReward() {}
        public void showInterstitial() {}
        public void showBanner() {}
        public void hideBanner() {}
        public void purchase(String productId) {}
        public void subscribe(String productId) {}
        public String getProductList() { return "[]"; }
        public String getPurchaseInfoList() { return "[]"; }
        public String isSubscribeValid(String productId) { return "0"; }
        public void requestUnAckOrderList() {}
        public void ackPurchase(String purchaseToken) {}
        public void shareMessage() {}
        public void requestReview() {}
        public void vibrate(int millis) {}
        public void vibrate(int time1, int time2, int loop) {}
        public void vibrateCancel() {}
        public void trackEvent1(String name) {}
        public void trackEvent2(String name, String propertiesJson) {}
        public void setSuperProperties(String json) {}
        public void userEventAdd(String json) {}
        public void userEventUnset(String json) {}
        public void userEventSetOnce(String json) {}
        public void userEventSet(String json) {}
        public void trackAdjustEvent(String token) {}
        public void trackAdjustEvent(String token, String key, String value) {}
        public void setSplashAdDisable(boolean disable) {}
        public void setLevelWin(int level) {}
        public void setLevelStart(int level) {}
        public void setLevelLose(int level, int progress) {}
    }
}
