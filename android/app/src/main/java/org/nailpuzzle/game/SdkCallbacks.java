package org.nailpuzzle.game;

/**
 * The SDK's answers, forwarded to the game as messages to its callback object. Each
 * message carries one text; answers with a flag send "true" or "false", the share result
 * sends {"isSuccess":bool,"errorMsg":text} as JSON.
 */
public final class SdkCallbacks {
    public static final String CALLBACK_OBJECT = "NimbetSDKCallBack";

    private static void send(String method, String arg) {
        GameActivity.sendMessage(CALLBACK_OBJECT, method, arg == null ? "" : arg);
    }

    public void onRewardVideoFinish() { send("onRewardVideoFinish", ""); }
    public void onRewardVideoClose() { send("onRewardVideoClose", ""); }
    public void onRewardVideoShow() { send("onRewardVideoShow", ""); }
    public void onRewardVideoShowFail(String error) { send("onRewardVideoShowFail", error); }
    public void onInterstitialShow() { send("onInterstitialShow", ""); }
    public void onInterstitialShowFail(String error) { send("onInterstitialShowFail", error); }
    public void onInterstitialClose() { send("onInterstitialClose", ""); }
    public void onBannerShow() { send("onBannerShow", ""); }
    public void onBannerShowFail(String error) { send("onBannerShowFail", error); }
    public void onBannerRemoved() { send("onBannerRemoved", ""); }
    /** The store's purchase record as JSON. */
    public void onPurchaseSuccess(String purchaseJson) { send("onPurchaseSuccess", purchaseJson); }
    public void onPurchaseFail(String error) { send("onPurchaseFail", error); }
    /** {"list":[{"purchase_token","w_product_name","quantity"}]} */
    public void onUnAckPurchaseListFetched(String json) { send("onUnAckPurchaseListFetched", json); }
    public void onReviewTriggerFail(String error) { send("onReviewTriggerFail", error); }
    public void onAdjustCallBack(boolean isSuccess) { send("onAdjustCallBack", isSuccess ? "true" : "false"); }

    public void onShareCallBack(boolean isSuccess, String errorMsg) {
        org.json.JSONObject o = new org.json.JSONObject();
        try {
            o.put("isSuccess", isSuccess);
            o.put("errorMsg", errorMsg == null ? "" : errorMsg);
        } catch (org.json.JSONException e) {
            // put of a bool and a string does not throw
        }
        send("onShareCallBack", o.toString());
    }
}
