// The merge keys of every gesture, each with every index it takes: no two
// meet, so no gesture merges into another's step.

#include "LayerRules.h"
#include "MachineData.h"
#include "MergeKey.h"
#include "PictureRules.h"

#include <QtTest>

#include <map>

using namespace zq;

class TestMergeKeys : public QObject
{
    Q_OBJECT
private slots:
    void noTwoGesturesShareAKey();
};

void TestMergeKeys::noTwoGesturesShareAKey()
{
    PictureCfg picture;
    int pictureSliders = 0;
    // Counts the picture fields by asking for index 0, 1, 2 and so on until PictureField returns
    // false; the keyer bytes are counted the same way.
    while (PictureField(picture, pictureSliders))
        ++pictureSliders;
    ChromaCfg chroma;
    int keyerBytes = 0;
    while (layers::ChromaByte(chroma, keyerBytes))
        ++keyerBytes;
    // A zero count would leave the loops below empty, and the test would pass without checking
    // those keys.
    QVERIFY(pictureSliders > 0 && keyerBytes > 0);
    int mostLayers = 0;
    for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP})
        mostLayers = std::max(mostLayers, layers::LayerCount(mode));

    std::map<int, QString> owner;
    // Key -1 is the no-merge key, so no gesture may use it. emplace fails on a key already taken
    // and points at the gesture that owns it.
    auto claim = [&owner](int key, const QString &gesture) {
        QVERIFY2(key != -1, qPrintable(gesture + " uses the no-merge key"));
        const auto [it, fresh] = owner.emplace(key, gesture);
        QVERIFY2(fresh, qPrintable(gesture + " has the key of " + it->second));
    };
    claim(MergeKeyOf(MergeKey::OutputDrag), "output drag");
    claim(MergeKeyOf(MergeKey::BrightLevel), "brightness level");
    claim(MergeKeyOf(MergeKey::Gamma), "gamma");
    for (int mode : {WORKMODE_MOSAIC, WORKMODE_SWITCH, WORKMODE_BACKUP})
        claim(MergeKeyOf(MergeKey::FadeDuration, mode), QString("fade time, mode %1").arg(mode));
    for (int layer = 0; layer < mostLayers; ++layer) {
        claim(MergeKeyOf(MergeKey::LayerAlpha, layer), QString("alpha, layer %1").arg(layer));
        for (int byte = 0; byte < keyerBytes; ++byte)
            claim(MergeKeyOf(MergeKey::ChromaByte, 8 * layer + byte),
                  QString("keyer byte %1, layer %2").arg(byte).arg(layer));
    }
    for (int tab = 0; tab < kPictureTabCount; ++tab) {
        for (int slider = 0; slider < pictureSliders; ++slider)
            claim(MergeKeyOf(MergeKey::PictureSlider, 10 * tab + slider),
                  QString("picture slider %1, tab %2").arg(slider).arg(tab));
    }
}

QTEST_APPLESS_MAIN(TestMergeKeys)
#include "tst_mergekeys.moc"
