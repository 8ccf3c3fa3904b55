// The sound player, as a module that the game loads at its first win: the
// toolkit's multimedia libraries and the sound server's client then cost
// nothing at start-up. Called on the game's sound thread only.
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

// Starts playing the file and returns. One effect per file lives as long as
// the process and plays again at each call: an effect is never deleted
// while its stream may still be in use by the toolkit's player (see
// below). Only an effect that failed, which has no stream, is made anew, so
// a sound server that comes back later is heard.
extern "C" Q_DECL_EXPORT void kvadrilo_play(const QString &file)
{
    static QHash<QString, QSoundEffect *> effects;
    QSoundEffect *&effect = effects[file];
    if (effect && effect->status() == QSoundEffect::Error) {
        delete effect;
        effect = nullptr;
    }
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
}
