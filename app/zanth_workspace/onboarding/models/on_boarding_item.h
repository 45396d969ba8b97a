#pragma once

#include <QList>
#include <QString>

namespace zanth::workspace {

// One page of the onboarding's carousel.
struct OnBoardingItem {
    QString title;
    QString subtitle;
    // An asset of the common package.
    QString image;

    bool operator==(const OnBoardingItem&) const = default;
};

// The n-th page shows the n-th picture in both flavours.
QString onBoardingImage(int number);
QList<OnBoardingItem> officeOnBoardingItems();
QList<OnBoardingItem> veskOnBoardingItems();

} // namespace zanth::workspace
