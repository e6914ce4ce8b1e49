#pragma once

// ENG_JSON_FOR_EACH(what, a, b, c) expands to what(a) what(b) what(c), for up to 120 items.
// Kept apart because it is long and dull; nothing else lives here.

#define ENG_JSON_EXPAND(x) x
#define ENG_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                      _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36,  \
                      _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53,  \
                      _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, _65, _66, _67, _68, _69, _70,  \
                      _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, _81, _82, _83, _84, _85, _86, _87,  \
                      _88, _89, _90, _91, _92, _93, _94, _95, _96, _97, _98, _99, _100, _101, _102, _103,   \
                      _104, _105, _106, _107, _108, _109, _110, _111, _112, _113, _114, _115, _116, _117,   \
                      _118, _119, _120, NAME, ...)                                                          \
    NAME
#define ENG_JSON_FOR_EACH(what, ...)                                                                      \
    ENG_JSON_EXPAND(ENG_JSON_PICK(                                                                        \
        __VA_ARGS__, ENG_JSON_FE_120, ENG_JSON_FE_119, ENG_JSON_FE_118, ENG_JSON_FE_117, ENG_JSON_FE_116, \
        ENG_JSON_FE_115, ENG_JSON_FE_114, ENG_JSON_FE_113, ENG_JSON_FE_112, ENG_JSON_FE_111,              \
        ENG_JSON_FE_110, ENG_JSON_FE_109, ENG_JSON_FE_108, ENG_JSON_FE_107, ENG_JSON_FE_106,              \
        ENG_JSON_FE_105, ENG_JSON_FE_104, ENG_JSON_FE_103, ENG_JSON_FE_102, ENG_JSON_FE_101,              \
        ENG_JSON_FE_100, ENG_JSON_FE_99, ENG_JSON_FE_98, ENG_JSON_FE_97, ENG_JSON_FE_96, ENG_JSON_FE_95,  \
        ENG_JSON_FE_94, ENG_JSON_FE_93, ENG_JSON_FE_92, ENG_JSON_FE_91, ENG_JSON_FE_90, ENG_JSON_FE_89,   \
        ENG_JSON_FE_88, ENG_JSON_FE_87, ENG_JSON_FE_86, ENG_JSON_FE_85, ENG_JSON_FE_84, ENG_JSON_FE_83,   \
        ENG_JSON_FE_82, ENG_JSON_FE_81, ENG_JSON_FE_80, ENG_JSON_FE_79, ENG_JSON_FE_78, ENG_JSON_FE_77,   \
        ENG_JSON_FE_76, ENG_JSON_FE_75, ENG_JSON_FE_74, ENG_JSON_FE_73, ENG_JSON_FE_72, ENG_JSON_FE_71,   \
        ENG_JSON_FE_70, ENG_JSON_FE_69, ENG_JSON_FE_68, ENG_JSON_FE_67, ENG_JSON_FE_66, ENG_JSON_FE_65,   \
        ENG_JSON_FE_64, ENG_JSON_FE_63, ENG_JSON_FE_62, ENG_JSON_FE_61, ENG_JSON_FE_60, ENG_JSON_FE_59,   \
        ENG_JSON_FE_58, ENG_JSON_FE_57, ENG_JSON_FE_56, ENG_JSON_FE_55, ENG_JSON_FE_54, ENG_JSON_FE_53,   \
        ENG_JSON_FE_52, ENG_JSON_FE_51, ENG_JSON_FE_50, ENG_JSON_FE_49, ENG_JSON_FE_48, ENG_JSON_FE_47,   \
        ENG_JSON_FE_46, ENG_JSON_FE_45, ENG_JSON_FE_44, ENG_JSON_FE_43, ENG_JSON_FE_42, ENG_JSON_FE_41,   \
        ENG_JSON_FE_40, ENG_JSON_FE_39, ENG_JSON_FE_38, ENG_JSON_FE_37, ENG_JSON_FE_36, ENG_JSON_FE_35,   \
        ENG_JSON_FE_34, ENG_JSON_FE_33, ENG_JSON_FE_32, ENG_JSON_FE_31, ENG_JSON_FE_30, ENG_JSON_FE_29,   \
        ENG_JSON_FE_28, ENG_JSON_FE_27, ENG_JSON_FE_26, ENG_JSON_FE_25, ENG_JSON_FE_24, ENG_JSON_FE_23,   \
        ENG_JSON_FE_22, ENG_JSON_FE_21, ENG_JSON_FE_20, ENG_JSON_FE_19, ENG_JSON_FE_18, ENG_JSON_FE_17,   \
        ENG_JSON_FE_16, ENG_JSON_FE_15, ENG_JSON_FE_14, ENG_JSON_FE_13, ENG_JSON_FE_12, ENG_JSON_FE_11,   \
        ENG_JSON_FE_10, ENG_JSON_FE_9, ENG_JSON_FE_8, ENG_JSON_FE_7, ENG_JSON_FE_6, ENG_JSON_FE_5,        \
        ENG_JSON_FE_4, ENG_JSON_FE_3, ENG_JSON_FE_2, ENG_JSON_FE_1)(what, __VA_ARGS__))
#define ENG_JSON_FE_1(what, x) what(x)
#define ENG_JSON_FE_2(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_1(what, __VA_ARGS__))
#define ENG_JSON_FE_3(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_2(what, __VA_ARGS__))
#define ENG_JSON_FE_4(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_3(what, __VA_ARGS__))
#define ENG_JSON_FE_5(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_4(what, __VA_ARGS__))
#define ENG_JSON_FE_6(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_5(what, __VA_ARGS__))
#define ENG_JSON_FE_7(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_6(what, __VA_ARGS__))
#define ENG_JSON_FE_8(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_7(what, __VA_ARGS__))
#define ENG_JSON_FE_9(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_8(what, __VA_ARGS__))
#define ENG_JSON_FE_10(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_9(what, __VA_ARGS__))
#define ENG_JSON_FE_11(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_10(what, __VA_ARGS__))
#define ENG_JSON_FE_12(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_11(what, __VA_ARGS__))
#define ENG_JSON_FE_13(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_12(what, __VA_ARGS__))
#define ENG_JSON_FE_14(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_13(what, __VA_ARGS__))
#define ENG_JSON_FE_15(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_14(what, __VA_ARGS__))
#define ENG_JSON_FE_16(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_15(what, __VA_ARGS__))
#define ENG_JSON_FE_17(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_16(what, __VA_ARGS__))
#define ENG_JSON_FE_18(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_17(what, __VA_ARGS__))
#define ENG_JSON_FE_19(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_18(what, __VA_ARGS__))
#define ENG_JSON_FE_20(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_19(what, __VA_ARGS__))
#define ENG_JSON_FE_21(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_20(what, __VA_ARGS__))
#define ENG_JSON_FE_22(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_21(what, __VA_ARGS__))
#define ENG_JSON_FE_23(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_22(what, __VA_ARGS__))
#define ENG_JSON_FE_24(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_23(what, __VA_ARGS__))
#define ENG_JSON_FE_25(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_24(what, __VA_ARGS__))
#define ENG_JSON_FE_26(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_25(what, __VA_ARGS__))
#define ENG_JSON_FE_27(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_26(what, __VA_ARGS__))
#define ENG_JSON_FE_28(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_27(what, __VA_ARGS__))
#define ENG_JSON_FE_29(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_28(what, __VA_ARGS__))
#define ENG_JSON_FE_30(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_29(what, __VA_ARGS__))
#define ENG_JSON_FE_31(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_30(what, __VA_ARGS__))
#define ENG_JSON_FE_32(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_31(what, __VA_ARGS__))
#define ENG_JSON_FE_33(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_32(what, __VA_ARGS__))
#define ENG_JSON_FE_34(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_33(what, __VA_ARGS__))
#define ENG_JSON_FE_35(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_34(what, __VA_ARGS__))
#define ENG_JSON_FE_36(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_35(what, __VA_ARGS__))
#define ENG_JSON_FE_37(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_36(what, __VA_ARGS__))
#define ENG_JSON_FE_38(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_37(what, __VA_ARGS__))
#define ENG_JSON_FE_39(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_38(what, __VA_ARGS__))
#define ENG_JSON_FE_40(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_39(what, __VA_ARGS__))
#define ENG_JSON_FE_41(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_40(what, __VA_ARGS__))
#define ENG_JSON_FE_42(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_41(what, __VA_ARGS__))
#define ENG_JSON_FE_43(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_42(what, __VA_ARGS__))
#define ENG_JSON_FE_44(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_43(what, __VA_ARGS__))
#define ENG_JSON_FE_45(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_44(what, __VA_ARGS__))
#define ENG_JSON_FE_46(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_45(what, __VA_ARGS__))
#define ENG_JSON_FE_47(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_46(what, __VA_ARGS__))
#define ENG_JSON_FE_48(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_47(what, __VA_ARGS__))
#define ENG_JSON_FE_49(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_48(what, __VA_ARGS__))
#define ENG_JSON_FE_50(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_49(what, __VA_ARGS__))
#define ENG_JSON_FE_51(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_50(what, __VA_ARGS__))
#define ENG_JSON_FE_52(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_51(what, __VA_ARGS__))
#define ENG_JSON_FE_53(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_52(what, __VA_ARGS__))
#define ENG_JSON_FE_54(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_53(what, __VA_ARGS__))
#define ENG_JSON_FE_55(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_54(what, __VA_ARGS__))
#define ENG_JSON_FE_56(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_55(what, __VA_ARGS__))
#define ENG_JSON_FE_57(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_56(what, __VA_ARGS__))
#define ENG_JSON_FE_58(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_57(what, __VA_ARGS__))
#define ENG_JSON_FE_59(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_58(what, __VA_ARGS__))
#define ENG_JSON_FE_60(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_59(what, __VA_ARGS__))
#define ENG_JSON_FE_61(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_60(what, __VA_ARGS__))
#define ENG_JSON_FE_62(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_61(what, __VA_ARGS__))
#define ENG_JSON_FE_63(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_62(what, __VA_ARGS__))
#define ENG_JSON_FE_64(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_63(what, __VA_ARGS__))
#define ENG_JSON_FE_65(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_64(what, __VA_ARGS__))
#define ENG_JSON_FE_66(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_65(what, __VA_ARGS__))
#define ENG_JSON_FE_67(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_66(what, __VA_ARGS__))
#define ENG_JSON_FE_68(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_67(what, __VA_ARGS__))
#define ENG_JSON_FE_69(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_68(what, __VA_ARGS__))
#define ENG_JSON_FE_70(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_69(what, __VA_ARGS__))
#define ENG_JSON_FE_71(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_70(what, __VA_ARGS__))
#define ENG_JSON_FE_72(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_71(what, __VA_ARGS__))
#define ENG_JSON_FE_73(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_72(what, __VA_ARGS__))
#define ENG_JSON_FE_74(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_73(what, __VA_ARGS__))
#define ENG_JSON_FE_75(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_74(what, __VA_ARGS__))
#define ENG_JSON_FE_76(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_75(what, __VA_ARGS__))
#define ENG_JSON_FE_77(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_76(what, __VA_ARGS__))
#define ENG_JSON_FE_78(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_77(what, __VA_ARGS__))
#define ENG_JSON_FE_79(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_78(what, __VA_ARGS__))
#define ENG_JSON_FE_80(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_79(what, __VA_ARGS__))
#define ENG_JSON_FE_81(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_80(what, __VA_ARGS__))
#define ENG_JSON_FE_82(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_81(what, __VA_ARGS__))
#define ENG_JSON_FE_83(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_82(what, __VA_ARGS__))
#define ENG_JSON_FE_84(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_83(what, __VA_ARGS__))
#define ENG_JSON_FE_85(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_84(what, __VA_ARGS__))
#define ENG_JSON_FE_86(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_85(what, __VA_ARGS__))
#define ENG_JSON_FE_87(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_86(what, __VA_ARGS__))
#define ENG_JSON_FE_88(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_87(what, __VA_ARGS__))
#define ENG_JSON_FE_89(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_88(what, __VA_ARGS__))
#define ENG_JSON_FE_90(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_89(what, __VA_ARGS__))
#define ENG_JSON_FE_91(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_90(what, __VA_ARGS__))
#define ENG_JSON_FE_92(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_91(what, __VA_ARGS__))
#define ENG_JSON_FE_93(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_92(what, __VA_ARGS__))
#define ENG_JSON_FE_94(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_93(what, __VA_ARGS__))
#define ENG_JSON_FE_95(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_94(what, __VA_ARGS__))
#define ENG_JSON_FE_96(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_95(what, __VA_ARGS__))
#define ENG_JSON_FE_97(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_96(what, __VA_ARGS__))
#define ENG_JSON_FE_98(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_97(what, __VA_ARGS__))
#define ENG_JSON_FE_99(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_98(what, __VA_ARGS__))
#define ENG_JSON_FE_100(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_99(what, __VA_ARGS__))
#define ENG_JSON_FE_101(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_100(what, __VA_ARGS__))
#define ENG_JSON_FE_102(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_101(what, __VA_ARGS__))
#define ENG_JSON_FE_103(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_102(what, __VA_ARGS__))
#define ENG_JSON_FE_104(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_103(what, __VA_ARGS__))
#define ENG_JSON_FE_105(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_104(what, __VA_ARGS__))
#define ENG_JSON_FE_106(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_105(what, __VA_ARGS__))
#define ENG_JSON_FE_107(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_106(what, __VA_ARGS__))
#define ENG_JSON_FE_108(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_107(what, __VA_ARGS__))
#define ENG_JSON_FE_109(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_108(what, __VA_ARGS__))
#define ENG_JSON_FE_110(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_109(what, __VA_ARGS__))
#define ENG_JSON_FE_111(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_110(what, __VA_ARGS__))
#define ENG_JSON_FE_112(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_111(what, __VA_ARGS__))
#define ENG_JSON_FE_113(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_112(what, __VA_ARGS__))
#define ENG_JSON_FE_114(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_113(what, __VA_ARGS__))
#define ENG_JSON_FE_115(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_114(what, __VA_ARGS__))
#define ENG_JSON_FE_116(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_115(what, __VA_ARGS__))
#define ENG_JSON_FE_117(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_116(what, __VA_ARGS__))
#define ENG_JSON_FE_118(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_117(what, __VA_ARGS__))
#define ENG_JSON_FE_119(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_118(what, __VA_ARGS__))
#define ENG_JSON_FE_120(what, x, ...) what(x) ENG_JSON_EXPAND(ENG_JSON_FE_119(what, __VA_ARGS__))
