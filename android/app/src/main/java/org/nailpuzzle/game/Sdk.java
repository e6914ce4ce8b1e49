package org.nailpuzzle.game;

/**
 * What the maker's SDK does for the game. Its adapter implements this and hands itself to
 * {@link GameActivity#setSdk}; until then every request does nothing and lists are empty.
 * Calls come on the game's thread; an adapter that needs the UI thread moves there itself.
 */
public interface Sdk {
    void showReward();
    void showInterstitial();
    void showBanner();
    void hideBanner();
    void purchase(String productId);
    void subscribe(String productId);
    /** JSON array of {"product","formattedPrice","priceAmountMicros"}. */
    String getProductList();
    /** JSON array of {"originalJson"}, one per owned purchase. */
    String getPurchaseInfoList();
    /** "1" while the subscription is valid. */
    String isSubscribeValid(String productId);
    void requestUnAckOrderList();
    void ackPurchase(String purchaseToken);
    void shareMessage();
    void requestReview();
    void vibrate(int millis);
    void vibrate(int time1, int time2, int loop);
    void vibrateCancel();
    void trackEvent1(String name);
    void trackEvent2(String name, String propertiesJson);
    void setSuperProperties(String json);
    void userEventAdd(String json);
    void userEventUnset(String json);
    void userEventSetOnce(String json);
    void userEventSet(String json);
    void trackAdjustEvent(String token);
    void trackAdjustEvent(String token, String key, String value);
    void setSplashAdDisable(boolean disable);
    void setLevelWin(int level);
    void setLevelStart(int level);
    void setLevelLose(int level, int progress);
}
