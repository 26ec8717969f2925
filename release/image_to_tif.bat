@echo off
rem image_to_tif.bat "<source image>" "<target .tif>"
rem
rem Turns one image (BMP, TIF, JPG, PNG, GIF, RIK or PDF) into a standard TIF that old TIFF readers
rem accept: strips, 8 bits per sample, RGB, palette or grey, pixel-interleaved, classic TIFF, no
rem predictor. A multi-page source gives its first page; 16-bit images are scaled to 8 bits; CMYK,
rem YCbCr and JPEG-compressed TIFs are decoded to RGB; alpha is dropped; georeferencing is kept.
rem The work is done by GDAL's gdal_translate, found on PATH or in an OSGeo4W, QGIS or GDAL
rem install folder.
rem
rem The target is first written to a temporary file beside it and renamed into place only when
rem complete, so a failed run leaves an earlier target as it was. The source is never changed.
rem Exit codes: 0 converted, 1 conversion failed, 2 wrong arguments, 3 GDAL not found.
setlocal EnableExtensions DisableDelayedExpansion

rem ---- Choices: edit the values below. -----------------------------------------------------------
rem Compression of the TIF: PACKBITS, NONE or LZW (LZW is written without a predictor). All three
rem are part of baseline TIFF.
set "COMPRESSION=PACKBITS"
rem Resolution at which a PDF page is rasterised, in dots per inch. The page is drawn on white.
set "PDF_DPI=300"
rem Georeferencing: GEOTIFF keeps it as GeoTIFF tags inside the TIF. WORLDFILE writes a plain TIF
rem and a world file (same name, .tfw) beside it instead; a world file holds the position and the
rem pixel size only, not the coordinate system.
set "GEOREFERENCING=GEOTIFF"
rem Seconds the console window stays open after a failure so that its reason can be read; a key
rem closes it sooner. 0 closes it at once.
set "ERROR_WAIT_SECONDS=10"
rem -------------------------------------------------------------------------------------------------

rem Every path is used inside double quotes and expanded only once: a file name may hold
rem & ^ ( ) % ! and spaces. For the same reason no argument goes through "call" or a nested
rem command (for /f, pipes), where cmd.exe would expand it again.
rem The working-file names are cleared first: the clean-up must never meet a caller's variables.
for %%V in (PROBE CMYK PARTIAL PARTIAL_WORLDFILE) do set "%%V="
set "RESULT=1"
if "%~1"=="" goto usage
if "%~2"=="" goto usage
set "SOURCE=%~f1"
set "TARGET=%~f2"
set "TARGET_FOLDER=%~dp2"
set "TARGET_WORLDFILE=%~dpn2.tfw"
rem Working files lie beside the target, so that the final rename stays on one drive.
set "PROBE=%~dpn2.~probe.vrt"
set "CMYK=%~dpn2.~cmyk.tif"
set "PARTIAL=%~dpn2.~converting.tif"
set "PARTIAL_WORLDFILE=%~dpn2.~converting.tfw"
set "FIND=%SystemRoot%\System32\find.exe"

if not exist "%SOURCE%" goto no_source
if exist "%SOURCE%\*" goto source_is_folder
if exist "%TARGET%\*" goto target_is_folder
if not exist "%TARGET_FOLDER%" goto no_target_folder
if /i "%SOURCE%"=="%TARGET%" goto same_file

rem ---- Find gdal_translate: PATH first, then the usual install folders. ----------------------------
set "GDAL_TRANSLATE="
for %%G in (gdal_translate.exe) do set "GDAL_TRANSLATE=%%~$PATH:G"
if defined GDAL_TRANSLATE goto gdal_found

rem OSGeo4W and QGIS bring o4w_env.bat, which sets up GDAL's environment (data files, plugins,
rem PROJ). Later matches win, so the newest QGIS folder is taken.
set "O4W_HOME="
for %%R in ("%SystemDrive%\OSGeo4W" "%SystemDrive%\OSGeo4W64") do if exist "%%~R\bin\gdal_translate.exe" if exist "%%~R\bin\o4w_env.bat" if not defined O4W_HOME set "O4W_HOME=%%~R"
if defined O4W_HOME goto o4w_found
rem A 32-bit console sees the 64-bit program folder only as ProgramW6432. dir lists the QGIS
rem folders, as "for /d" does not take a quoted pattern everywhere; it is given no file names.
for %%P in ("%ProgramW6432%" "%ProgramFiles%" "%ProgramFiles(x86)%") do if not "%%~P"=="" for /f "delims=" %%Q in ('dir /b /ad "%%~P\QGIS*" 2^>nul') do if exist "%%~P\%%Q\bin\gdal_translate.exe" if exist "%%~P\%%Q\bin\o4w_env.bat" set "O4W_HOME=%%~P\%%Q"
if defined O4W_HOME goto o4w_found

rem The GDAL installer for Windows puts the programs and their data in one folder.
set "GDAL_HOME="
for %%R in ("%ProgramW6432%\GDAL" "%ProgramFiles%\GDAL" "%ProgramFiles(x86)%\GDAL") do if exist "%%~R\gdal_translate.exe" if not defined GDAL_HOME set "GDAL_HOME=%%~R"
if not defined GDAL_HOME goto no_gdal
set "GDAL_TRANSLATE=%GDAL_HOME%\gdal_translate.exe"
if exist "%GDAL_HOME%\gdal-data" set "GDAL_DATA=%GDAL_HOME%\gdal-data"
if exist "%GDAL_HOME%\gdalplugins" set "GDAL_DRIVER_PATH=%GDAL_HOME%\gdalplugins"
if exist "%GDAL_HOME%\projlib" set "PROJ_LIB=%GDAL_HOME%\projlib"
goto gdal_found

:o4w_found
set "GDAL_TRANSLATE=%O4W_HOME%\bin\gdal_translate.exe"
rem The only "call": it takes no arguments, so no file name is expanded a second time.
call "%O4W_HOME%\bin\o4w_env.bat"
goto gdal_found

:gdal_found
rem ---- Look at the source: band count, sample type, CMYK. ------------------------------------------
rem A VRT copy describes the source without reading its pixels. find looks for the attributes of
rem the band elements; file names cannot hold the quotes and "<" that these contain.
set "GDAL_OPTIONS=-q --config GDAL_PDF_DPI %PDF_DPI% --config GDAL_PAM_ENABLED NO"
echo Converting "%SOURCE%"
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -of VRT "%SOURCE%" "%PROBE%"
if errorlevel 1 goto unreadable

rem Alpha is dropped by keeping the colour bands only: RGB of RGBA, the grey of grey and alpha.
set "BANDS=-b 1 -b 2 -b 3"
"%FIND%" "band=""3""" "%PROBE%" >nul
if errorlevel 1 set "BANDS=-b 1"

rem 8-bit samples stay as they are; 16-bit ones map 0..65535 onto 0..255; any other type is
rem stretched from its own minimum and maximum.
set "SCALE=-scale"
"%FIND%" "<VRTRasterBand dataType=""Byte"" band=""1""" "%PROBE%" >nul
if not errorlevel 1 set "SCALE="
"%FIND%" "<VRTRasterBand dataType=""UInt16"" band=""1""" "%PROBE%" >nul
if not errorlevel 1 set "SCALE=-scale 0 65535 0 255"

rem GDAL decodes 8-bit CMYK to RGB itself but shows deeper CMYK as raw inks: such a source first
rem becomes an 8-bit CMYK TIF, which GDAL then reads as RGB.
set "INPUT=%SOURCE%"
"%FIND%" "<ColorInterp>Cyan</ColorInterp>" "%PROBE%" >nul
if errorlevel 1 goto convert
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -of GTiff -ot Byte %SCALE% -co PHOTOMETRIC=CMYK -co COMPRESS=NONE "%SOURCE%" "%CMYK%"
if errorlevel 1 goto conversion_failed
set "INPUT=%CMYK%"
set "SCALE="
set "BANDS=-b 1 -b 2 -b 3"

:convert
rem ---- Write the TIF. ---------------------------------------------------------------------------
rem PROFILE=GeoTIFF writes baseline and GeoTIFF tags only (no GDAL-specific ones); -mask none and
rem -a_nodata none keep out a mask page and the nodata tag; PAM off writes no .aux.xml anywhere.
set "GEO_OPTIONS=-co PROFILE=GeoTIFF"
if /i "%GEOREFERENCING%"=="WORLDFILE" set "GEO_OPTIONS=-co PROFILE=BASELINE -co TFW=YES"
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -of GTiff -ot Byte %SCALE% %BANDS% -mask none -a_nodata none -co TILED=NO -co BIGTIFF=NO -co INTERLEAVE=PIXEL -co COMPRESS=%COMPRESSION% %GEO_OPTIONS% "%INPUT%" "%PARTIAL%"
if errorlevel 1 goto conversion_failed
if not exist "%PARTIAL%" goto conversion_failed
move /y "%PARTIAL%" "%TARGET%" >nul
if errorlevel 1 goto replace_failed
if /i not "%GEOREFERENCING%"=="WORLDFILE" goto converted
rem A world file left from an earlier conversion would misplace a target that has none.
if exist "%TARGET_WORLDFILE%" del /f /q "%TARGET_WORLDFILE%"
if exist "%PARTIAL_WORLDFILE%" move /y "%PARTIAL_WORLDFILE%" "%TARGET_WORLDFILE%" >nul
if errorlevel 1 goto replace_failed

:converted
set "RESULT=0"
goto finish

rem ---- Failures: one line each, on the error stream. -------------------------------------------------
:usage
echo image_to_tif: usage: image_to_tif.bat "<source image>" "<target .tif>" 1>&2
set "RESULT=2"
goto finish

:no_source
echo image_to_tif: source not found: "%SOURCE%" 1>&2
goto finish

:source_is_folder
echo image_to_tif: source is a folder, not an image: "%SOURCE%" 1>&2
goto finish

:target_is_folder
echo image_to_tif: target is a folder: "%TARGET%" 1>&2
goto finish

:no_target_folder
echo image_to_tif: target folder not found: "%TARGET_FOLDER%" 1>&2
goto finish

:same_file
echo image_to_tif: source and target are the same file: "%SOURCE%" 1>&2
goto finish

:no_gdal
echo image_to_tif: GDAL's gdal_translate.exe was not found. Install GDAL (the OSGeo4W installer or QGIS brings it) or add the folder of gdal_translate.exe to PATH. 1>&2
set "RESULT=3"
goto finish

:unreadable
echo image_to_tif: GDAL cannot read the source as an image: "%SOURCE%" 1>&2
goto finish

:conversion_failed
echo image_to_tif: conversion failed, target left unchanged: "%TARGET%" 1>&2
goto finish

:replace_failed
echo image_to_tif: could not replace the target (is it open in another program?): "%TARGET%" 1>&2
goto finish

:finish
if exist "%PROBE%" del /f /q "%PROBE%"
if exist "%CMYK%" del /f /q "%CMYK%"
if exist "%PARTIAL%" del /f /q "%PARTIAL%"
if exist "%PARTIAL_WORLDFILE%" del /f /q "%PARTIAL_WORLDFILE%"
if "%RESULT%"=="0" exit /b 0
rem timeout returns at once when input is redirected; Wine has none, so it is skipped there.
if not "%ERROR_WAIT_SECONDS%"=="0" if exist "%SystemRoot%\System32\timeout.exe" "%SystemRoot%\System32\timeout.exe" /t %ERROR_WAIT_SECONDS%
exit /b %RESULT%
