/*
 * Holds the movie from the executable's RCDATA resource "MOVIE" and hands it over once, on the
 * first request for the main movie's URL.
 */
#include "saver/shot/ShotForm.h"

#include <windows.h>

#include "saver/flash/FlashBox.h"
#include "saver/forms/ResourceStream.h"

namespace quorlin {

TShotForm::TShotForm()
    : TForm(nullptr),
      FMovieStream(std::make_unique<TResourceStream>(GetModuleHandleA(nullptr), "MOVIE", RT_RCDATA)) {}

void TShotForm::GetStream(TFlashBox*, const std::string& url, std::unique_ptr<TStream>& stream) {
    // A later request finds FMovieStream empty, so stream is left untouched.
    if (url == kMainMovieUrl && FMovieStream) stream = std::move(FMovieStream);
}

}  // namespace quorlin
