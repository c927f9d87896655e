// The updater's pictures on a screen scaled by two (the run's QT_SCALE_FACTOR):
// loaded from their names as the updater loads them, they come from the
// files drawn for the scale, at their size on the screen.
#include "PictureAtScale.h"
#include "details/UpdaterResources.h"

#include <gtest/gtest.h>

namespace {

class UpdaterPictureAtTheScreensScale : public ::testing::TestWithParam<const char*>
{
protected:
    static void SetUpTestSuite() { initUpdaterResources(); }
};

TEST_P(UpdaterPictureAtTheScreensScale, ComesFromTheFileDrawnForTheScale)
{
    EXPECT_EQ(PictureAtScale::problems(QString::fromLatin1(GetParam())), QStringList()) << GetParam();
}

const char* const kUpdaterPictures[] = {
    ":/icon/resources/icon1.png",
};

INSTANTIATE_TEST_SUITE_P(Pictures, UpdaterPictureAtTheScreensScale, ::testing::ValuesIn(kUpdaterPictures));

} // namespace
