@echo off
rem image_to_tif.bat "<source image>" "<target .tif>"
rem
rem Turns one image (BMP, TIF, JPG, PNG, GIF, RIK or PDF) into a standard TIF that old TIFF readers
rem accept: strips, 8 bits per sample, RGB, palette or grey, pixel-interleaved, classic TIFF, no
rem predictor. The work is done by tarv_convert.exe in the folder "engine" beside this script; the
rem user guide says what comes out. The target is written beside itself and renamed into place only
rem when complete, so a failed run leaves an earlier target as it was. The source is never changed.
rem Exit codes: 0 converted, 1 conversion failed, 2 wrong arguments, 3 the engine folder is missing.
rem After a failure the console waits ERROR_WAIT_SECONDS, unless the environment variable
rem IMAGE_TO_TIF_WATCHED is 1: a caller that reports failures itself sets it. Such a caller may
rem also name, in TARV_REASON_FILE, a file it has made for the one line that says why the
rem conversion failed: the converter adds its line there, and this script its own; neither makes
rem the file nor overwrites what it holds. Of a document of many pages the converter adds there
rem the pages it wrote too, as "tarv_convert pages: 11 of 12". A caller may name in TARV_STOP_EVENT
rem an event it sets to stop: the converter then ends a document of many pages at once, writing none
rem of its pages, and exits with 1.
setlocal EnableExtensions DisableDelayedExpansion

rem ---- Choices: edit the values below. -----------------------------------------------------------
rem Compression of the TIF: PACKBITS, NONE or LZW (LZW is written without a predictor). All three
rem are part of baseline TIFF.
set "COMPRESSION=PACKBITS"
rem Resolution at which a PDF page is rasterised, in dots per inch. The page is drawn on white.
set "PDF_DPI=300"
rem Pages of a PDF or of a multi-page TIF: EVERY gives each page a TIF of its own (page 1 under the
rem image's name, page 7 of 12 of plan.pdf as plan~page07.tif beside it); FIRST gives only the first
rem page, one TIF per image.
set "PAGES=EVERY"
rem Georeferencing: GEOTIFF keeps it as GeoTIFF tags inside the TIF. WORLDFILE writes a plain TIF
rem and a world file (same name, .tfw) beside it instead; a world file holds the position and the
rem pixel size only, not the coordinate system.
set "GEOREFERENCING=GEOTIFF"
rem Seconds the console window stays open after a failure so that its reason can be read; a key
rem closes it sooner. 0 closes it at once.
set "ERROR_WAIT_SECONDS=10"
rem -------------------------------------------------------------------------------------------------

rem Both paths go to the converter inside double quotes, expanded once: a file name may hold
rem & ^ ( ) % ! and spaces.
set "RESULT=2"
if "%~1"=="" goto usage
if "%~2"=="" goto usage
set "CONVERTER=%~dp0engine\tarv_convert.exe"
if not exist "%CONVERTER%" goto no_engine
"%CONVERTER%" "%~1" "%~2" --compression=%COMPRESSION% --pdf-dpi=%PDF_DPI% --georeferencing=%GEOREFERENCING% --pages=%PAGES%
set "RESULT=%ERRORLEVEL%"
if not "%RESULT%"=="0" call :unexplained
goto finish

rem A converter that could not start (9009), or ended without a word of its own, still leaves the
rem caller a reason: an empty file for it would show only a number.
:unexplained
if not defined TARV_REASON_FILE exit /b 0
if not exist "%TARV_REASON_FILE%" exit /b 0
for %%F in ("%TARV_REASON_FILE%") do if not "%%~zF"=="0" exit /b 0
if "%RESULT%"=="9009" echo image_to_tif: tarv_convert.exe in the folder "engine" could not be started; unpack the whole zip again>>"%TARV_REASON_FILE%"
if not "%RESULT%"=="9009" echo image_to_tif: tarv_convert.exe ended with exit code %RESULT% and gave no reason>>"%TARV_REASON_FILE%"
exit /b 0

:usage
echo image_to_tif: usage: image_to_tif.bat "<source image>" "<target .tif>" 1>&2
if defined TARV_REASON_FILE if exist "%TARV_REASON_FILE%" echo image_to_tif: the conversion script was not given both a source image and a target TIF>>"%TARV_REASON_FILE%"
goto finish

:no_engine
echo image_to_tif: the folder "engine" with tarv_convert.exe is missing beside this script: "%~dp0engine". Unpack the whole zip again. 1>&2
rem The line for the caller names no path: cmd.exe writes it in the console's code page.
if defined TARV_REASON_FILE if exist "%TARV_REASON_FILE%" echo image_to_tif: the folder "engine" with tarv_convert.exe is missing beside the conversion script; unpack the whole zip again>>"%TARV_REASON_FILE%"
set "RESULT=3"
goto finish

:finish
if "%RESULT%"=="0" exit /b 0
rem The program that starts this script sets IMAGE_TO_TIF_WATCHED=1: it reports failures itself, and
rem a wait after each failure would add up over a folder of failing images.
if "%IMAGE_TO_TIF_WATCHED%"=="1" exit /b %RESULT%
rem timeout returns at once when input is redirected; Wine has none, so it is skipped there.
if not "%ERROR_WAIT_SECONDS%"=="0" if exist "%SystemRoot%\System32\timeout.exe" "%SystemRoot%\System32\timeout.exe" /t %ERROR_WAIT_SECONDS%
exit /b %RESULT%
