@echo off
rem image_to_tif.bat "<source image>" "<target .tif>"
rem
rem Turns one image (BMP, TIF, JPG, PNG, GIF, RIK or PDF) into a standard TIF that old TIFF readers
rem accept: strips, 8 bits per sample, RGB, palette or grey, pixel-interleaved, classic TIFF, no
rem predictor. A multi-page source gives its first page, an animated GIF its first frame; samples of
rem other depths are scaled to 8 bits as a viewer shows them; CMYK, YCbCr and JPEG-compressed TIFs
rem are decoded to RGB; a JPEG is turned as its EXIF orientation says (with gdalwarp); alpha is
rem dropped; georeferencing is kept, also from side files (world file, .aux.xml). A damaged source
rem (a cut JPEG or RIK, corrupt JPEG data) fails.
rem The work is done by GDAL's gdal_translate: the engine shipped in the folder "engine" beside
rem this script, or else one found on PATH or in an OSGeo4W, QGIS or GDAL install folder.
rem
rem The target is first written to a temporary file beside it and renamed into place only when
rem complete, so a failed run leaves an earlier target as it was. The source is never changed.
rem Exit codes: 0 converted, 1 conversion failed, 2 wrong arguments, 3 GDAL not found.
rem After a failure the console waits ERROR_WAIT_SECONDS, unless the environment variable
rem IMAGE_TO_TIF_WATCHED is 1: a caller that reports failures itself sets it.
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
rem Which GDAL converts: ENGINE takes the one shipped in the folder "engine" beside this script
rem and a GDAL installed on this computer only without it; INSTALLED prefers a GDAL on PATH or in
rem an OSGeo4W, QGIS or GDAL install folder and falls back to the shipped engine.
set "GDAL_CHOICE=ENGINE"
rem -------------------------------------------------------------------------------------------------

rem Every path is used inside double quotes and expanded only once: a file name may hold
rem & ^ ( ) % ! and spaces. For the same reason no argument goes through "call" or a nested
rem command (for /f over a command, pipes), where cmd.exe would expand it again.
rem The working-file names are cleared first: the clean-up must never meet a caller's variables.
for %%V in (PROBE CMYK BMP_WORK PLACED TURNED RIK_CHECK RIK_LOG RIK_ARGS PARTIAL PARTIAL_WORLDFILE) do set "%%V="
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
set "PLACED=%~dpn2.~placed.vrt"
set "BMP_WORK=%~dpn2.~bmp"
set "TURNED=%~dpn2.~turned.vrt"
set "RIK_CHECK=%~dpn2.~rikcheck.vrt"
set "RIK_LOG=%~dpn2.~rikcheck.txt"
set "RIK_ARGS=%~dpn2.~rikbounds.txt"
set "PARTIAL=%~dpn2.~converting.tif"
set "PARTIAL_WORLDFILE=%~dpn2.~converting.tfw"
set "SOURCE_EXTENSION=%~x1"

if not exist "%SOURCE%" goto no_source
if exist "%SOURCE%\*" goto source_is_folder
if exist "%TARGET%\*" goto target_is_folder
if not exist "%TARGET_FOLDER%" goto no_target_folder
if /i "%SOURCE%"=="%TARGET%" goto same_file

rem ---- Find gdal_translate: the shipped engine, PATH, then the usual install folders. -------------
set "GDAL_TRANSLATE="
set "ENGINE=%~dp0engine"
if /i not "%GDAL_CHOICE%"=="INSTALLED" if exist "%ENGINE%\gdal_translate.exe" goto engine_found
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
if not defined GDAL_HOME goto no_installed_gdal
set "GDAL_TRANSLATE=%GDAL_HOME%\gdal_translate.exe"
if exist "%GDAL_HOME%\gdal-data" set "GDAL_DATA=%GDAL_HOME%\gdal-data"
if exist "%GDAL_HOME%\gdalplugins" set "GDAL_DRIVER_PATH=%GDAL_HOME%\gdalplugins"
if exist "%GDAL_HOME%\projlib" set "PROJ_LIB=%GDAL_HOME%\projlib"
goto gdal_found

:no_installed_gdal
if exist "%ENGINE%\gdal_translate.exe" goto engine_found
goto no_gdal

:engine_found
rem The engine's settings replace any left by another GDAL on this computer: its coordinate
rem system database, no plugins (another GDAL's would not fit), and a modest block cache that a
rem 32-bit process has room for.
set "GDAL_TRANSLATE=%ENGINE%\gdal_translate.exe"
set "PROJ_DATA=%ENGINE%\proj"
set "PROJ_LIB=%ENGINE%\proj"
set "GDAL_DATA="
if exist "%ENGINE%\gdal-data" set "GDAL_DATA=%ENGINE%\gdal-data"
set "GDAL_DRIVER_PATH=disable"
set "GDAL_CACHEMAX=256"
goto gdal_found

:o4w_found
set "GDAL_TRANSLATE=%O4W_HOME%\bin\gdal_translate.exe"
rem The only "call": it takes no arguments, so no file name is expanded a second time.
call "%O4W_HOME%\bin\o4w_env.bat"
goto gdal_found

:gdal_found
rem ---- Look at the source. -------------------------------------------------------------------------
rem A VRT copy describes the source without reading its pixels. It is made with GDAL's side files
rem (.aux.xml) read, so that a coordinate system kept there reaches the target. Every later step
rem reads the source through this copy, with side files off, so that none is written anywhere.
rem A libjpeg warning means damaged data (a cut file, a corrupt scan), so it fails the conversion.
set "GDAL_OPTIONS=-q --config GDAL_PDF_DPI %PDF_DPI% --config GDAL_ERROR_ON_LIBJPEG_WARNING TRUE"
echo Converting "%SOURCE%"
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% --config GDAL_PAM_ENABLED YES -of VRT "%SOURCE%" "%PROBE%"
if errorlevel 1 if /i "%SOURCE_EXTENSION%"==".bmp" goto newer_bmp
if errorlevel 1 goto unreadable
if not exist "%PROBE%" goto unreadable
set "GDAL_OPTIONS=%GDAL_OPTIONS% --config GDAL_PAM_ENABLED NO"
rem GDAL's PDF driver draws a page through the copy in bands one row high, which takes minutes for
rem a large map sheet; read through GDAL's block cache, the page is drawn in large pieces.
if /i "%SOURCE_EXTENSION%"==".pdf" set "GDAL_OPTIONS=%GDAL_OPTIONS% --config GDAL_FORCE_CACHING YES"

rem cmd reads the copy itself: a helper program that fails to start cannot pass for a "no". Lines
rem split at < > = and spaces; only tokens that GDAL writes are compared, a value only against a
rem list of our own, and a for-variable is never expanded a second time.
for %%V in (WIDTH HEIGHT BAND_COUNT BAND1_TYPE PALETTE NBITS CMYK_INKS ORIENTATION GEOREFERENCED) do set "%%V="
for /f "usebackq tokens=1-5 delims=<>= " %%A in ("%PROBE%") do (
    if "%%A"=="VRTDataset" if "%%B"=="rasterXSize" set /a "WIDTH=%%~C"
    if "%%A"=="VRTDataset" if "%%D"=="rasterYSize" set /a "HEIGHT=%%~E"
    if "%%A"=="VRTRasterBand" if "%%D"=="band" set "BAND_COUNT=%%~E"
    if "%%A"=="VRTRasterBand" if "%%D"=="band" if "%%~E"=="1" set "BAND1_TYPE=%%~C"
    if "%%A"=="ColorInterp" if "%%B"=="Palette" set "PALETTE=1"
    if "%%A"=="ColorInterp" if "%%B"=="Cyan" set "CMYK_INKS=1"
    if "%%A"=="MDI" if "%%~C"=="NBITS" for %%N in (1 2 3 4 5 6 7 9 10 11 12 13 14 15) do if "%%D"=="%%N" set "NBITS=%%N"
    if "%%A"=="MDI" if "%%~C"=="EXIF_Orientation" for %%N in (2 3 4 5 6 7 8) do if "%%D"=="%%N" set "ORIENTATION=%%N"
    if "%%A"=="GeoTransform" set "GEOREFERENCED=1"
    if "%%A"=="GCPList" set "GEOREFERENCED=1"
)
if not defined BAND_COUNT goto probe_unread
if not defined WIDTH goto probe_unread
if not defined HEIGHT goto probe_unread
if not defined BAND1_TYPE goto probe_unread

rem A palette image keeps its palette. GDAL shows the frames of an animated GIF as bands of one
rem palette each: the first band is the first frame. Alpha is dropped by keeping the colour bands
rem only: RGB of RGBA, the grey of grey and alpha.
set "BANDS=-b 1"
if not defined PALETTE if %BAND_COUNT% GEQ 3 set "BANDS=-b 1 -b 2 -b 3"

rem Samples become 8 bits as a viewer shows them. Where the source declares fewer bits than its type
rem holds (grey of 1, 2 or 4 bits in bytes, 12 bits in 16), its own range becomes 0..255; 16-bit
rem samples map 0..65535 onto 0..255; any other type is stretched from its own minimum and maximum.
set "SCALE=-scale"
set "SCALE_BITS="
if "%BAND1_TYPE%"=="Byte" set "SCALE="
if "%BAND1_TYPE%"=="Byte" if not defined PALETTE if defined NBITS if %NBITS% LSS 8 set "SCALE_BITS=%NBITS%"
if "%BAND1_TYPE%"=="UInt16" set "SCALE_BITS=16"
if "%BAND1_TYPE%"=="UInt16" if defined NBITS if %NBITS% GTR 8 set "SCALE_BITS=%NBITS%"
rem GDAL reads a 12-bit JPEG as 16-bit samples without an NBITS: a JPEG holds 8 or 12 bits.
if /i "%SOURCE_EXTENSION%"==".jpg" if "%BAND1_TYPE%"=="UInt16" set "SCALE_BITS=12"
if /i "%SOURCE_EXTENSION%"==".jpeg" if "%BAND1_TYPE%"=="UInt16" set "SCALE_BITS=12"
if not defined SCALE_BITS goto scale_chosen
rem Wine's set /a has no shift: the largest value is doubled up bit by bit.
set "SCALE_MAX=1"
for /l %%I in (1,1,%SCALE_BITS%) do set /a "SCALE_MAX=SCALE_MAX*2"
set /a "SCALE_MAX=SCALE_MAX-1"
set "SCALE=-scale 0 %SCALE_MAX% 0 255"
:scale_chosen

set "INPUT=%PROBE%"
if /i "%SOURCE_EXTENSION%"==".rik" goto check_rik
:rik_checked

rem GDAL decodes 8-bit CMYK to RGB itself but shows deeper CMYK as raw inks: such a source first
rem becomes an 8-bit CMYK TIF, which GDAL then reads as RGB.
if not defined CMYK_INKS goto turn
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -of GTiff -ot Byte %SCALE% -co PHOTOMETRIC=CMYK -co COMPRESS=NONE "%INPUT%" "%CMYK%"
if errorlevel 1 goto conversion_failed
if not exist "%CMYK%" goto conversion_failed
set "INPUT=%CMYK%"
set "SCALE="
set "BANDS=-b 1 -b 2 -b 3"

rem ---- Turn the pixels as viewers do. ------------------------------------------------------------
rem A JPEG's EXIF orientation tells viewers to turn or mirror it; old readers ignore the tag. The
rem source is given ground control points that place each stored pixel where a viewer shows it,
rem and gdalwarp copies the pixels there (nearest neighbour: unchanged values). The target then
rem carries no coordinates. Coordinates of a georeferenced source describe the stored pixels, so
rem such a source is not turned.
:turn
set "GEO_OPTIONS=-co PROFILE=GeoTIFF"
if /i "%GEOREFERENCING%"=="WORLDFILE" set "GEO_OPTIONS=-co PROFILE=BASELINE -co TFW=YES"
if not defined ORIENTATION goto convert
if defined GEOREFERENCED goto convert
for %%G in ("%GDAL_TRANSLATE%") do set "GDALWARP=%%~dpGgdalwarp.exe"
if not exist "%GDALWARP%" goto no_gdalwarp
set "W=%WIDTH%"
set "H=%HEIGHT%"
set "TURNED_WIDTH=%WIDTH%"
set "TURNED_HEIGHT=%HEIGHT%"
if %ORIENTATION% GEQ 5 set "TURNED_WIDTH=%HEIGHT%"
if %ORIENTATION% GEQ 5 set "TURNED_HEIGHT=%WIDTH%"
rem Where the corners (0,0), (W,0) and (0,H) go, with y pointing up.
if %ORIENTATION%==2 set "CORNERS=-gcp 0 0 %W% 0 -gcp %W% 0 0 0 -gcp 0 %H% %W% -%H%"
if %ORIENTATION%==3 set "CORNERS=-gcp 0 0 %W% -%H% -gcp %W% 0 0 -%H% -gcp 0 %H% %W% 0"
if %ORIENTATION%==4 set "CORNERS=-gcp 0 0 0 -%H% -gcp %W% 0 %W% -%H% -gcp 0 %H% 0 0"
if %ORIENTATION%==5 set "CORNERS=-gcp 0 0 0 0 -gcp %W% 0 0 -%W% -gcp 0 %H% %H% 0"
if %ORIENTATION%==6 set "CORNERS=-gcp 0 0 %H% 0 -gcp %W% 0 %H% -%W% -gcp 0 %H% 0 0"
if %ORIENTATION%==7 set "CORNERS=-gcp 0 0 %H% -%W% -gcp %W% 0 %H% 0 -gcp 0 %H% 0 -%W%"
if %ORIENTATION%==8 set "CORNERS=-gcp 0 0 0 -%W% -gcp %W% 0 0 0 -gcp 0 %H% %H% -%W%"
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -of VRT %CORNERS% "%INPUT%" "%PLACED%"
if errorlevel 1 goto conversion_failed
if not exist "%PLACED%" goto conversion_failed
"%GDALWARP%" %GDAL_OPTIONS% -overwrite -order 1 -r near -te 0 -%TURNED_HEIGHT% %TURNED_WIDTH% 0 -ts %TURNED_WIDTH% %TURNED_HEIGHT% -of VRT "%PLACED%" "%TURNED%"
if errorlevel 1 goto conversion_failed
if not exist "%TURNED%" goto conversion_failed
set "INPUT=%TURNED%"
set "GEO_OPTIONS=-co PROFILE=BASELINE"

:convert
rem ---- Write the TIF. ---------------------------------------------------------------------------
rem PROFILE=GeoTIFF writes baseline and GeoTIFF tags only (no GDAL-specific ones); -mask none and
rem -a_nodata none keep out a mask page and the nodata tag; PAM off writes no .aux.xml anywhere.
set "WRITE_OPTIONS=-of GTiff -ot Byte %SCALE% %BANDS% -mask none -a_nodata none -co TILED=NO -co BIGTIFF=NO -co INTERLEAVE=PIXEL -co COMPRESS=%COMPRESSION% %GEO_OPTIONS%"
if /i "%SOURCE_EXTENSION%"==".rik" goto write_rik
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% %WRITE_OPTIONS% "%INPUT%" "%PARTIAL%"
if errorlevel 1 goto conversion_failed
:written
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

rem ---- A BMP with a V4 or V5 header. ----------------------------------------------------------------
rem GDAL's BMP reader knows the classic header only. A V4 or V5 BMP of 24 bits, or of 32 bits with
rem the usual masks (blue, green and red bytes, then alpha or nothing), holds plain rows, which GDAL
rem reads through raw VRTs instead. Those name a copy of the source with a fixed name in a working
rem folder, so that no file name is ever written into XML. GDAL reads the header fields as rasters
rem of one pixel and reports each as its band's statistics.
:newer_bmp
set "GDAL_OPTIONS=%GDAL_OPTIONS% --config GDAL_PAM_ENABLED NO"
if not exist "%BMP_WORK%\*" mkdir "%BMP_WORK%"
if not exist "%BMP_WORK%\*" goto conversion_failed
copy /y "%SOURCE%" "%BMP_WORK%\source.bmp" >nul
if errorlevel 1 goto conversion_failed
set "BMP_HEADER=%BMP_WORK%\header.vrt"
>"%BMP_HEADER%" echo ^<VRTDataset rasterXSize="1" rasterYSize="1"^>
if errorlevel 1 goto conversion_failed
rem band, type, byte offset: data offset, header size, width, height, bits, compression, masks.
call :bmp_field 1 UInt32 10
call :bmp_field 2 UInt32 14
call :bmp_field 3 Int32 18
call :bmp_field 4 Int32 22
call :bmp_field 5 UInt16 28
call :bmp_field 6 UInt32 30
call :bmp_field 7 UInt32 54
call :bmp_field 8 UInt32 58
call :bmp_field 9 UInt32 62
>>"%BMP_HEADER%" echo ^</VRTDataset^>
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -stats -of VRT "%BMP_HEADER%" "%BMP_WORK%\fields.vrt"
if errorlevel 1 goto unreadable_bmp
for %%V in (BMP_BAND BMP_1 BMP_2 BMP_3 BMP_4 BMP_5 BMP_6 BMP_7 BMP_8 BMP_9) do set "%%V="
rem Every token here is GDAL's or the script's own: the files hold no name but "header.vrt".
for /f "usebackq tokens=1-5 delims=<>= " %%A in ("%BMP_WORK%\fields.vrt") do call :bmp_value %%A %%B %%C %%D %%E
for %%V in (BMP_1 BMP_2 BMP_3 BMP_4 BMP_5 BMP_6 BMP_7 BMP_8 BMP_9) do if not defined %%V goto unreadable_bmp
set /a "BMP_OFFSET=BMP_1"
set /a "BMP_WIDTH=BMP_3"
set /a "BMP_HEIGHT=BMP_4"
set /a "BMP_BITS=BMP_5"
if not "%BMP_2%"=="108" if not "%BMP_2%"=="124" goto unreadable_bmp
if %BMP_WIDTH% LSS 1 goto unreadable_bmp
if %BMP_HEIGHT%==0 goto unreadable_bmp
set "BMP_KIND="
if "%BMP_6%"=="0" if "%BMP_BITS%"=="24" set "BMP_KIND=plain"
if "%BMP_6%"=="0" if "%BMP_BITS%"=="32" set "BMP_KIND=plain"
if "%BMP_6%"=="3" if "%BMP_BITS%"=="32" if "%BMP_7%"=="16711680" if "%BMP_8%"=="65280" if "%BMP_9%"=="255" set "BMP_KIND=plain"
if not defined BMP_KIND goto unreadable_bmp
rem Rows are padded to 4 bytes and stored bottom-up, unless the height is negative.
set /a "BMP_PIXEL=BMP_BITS/8"
set /a "BMP_ROW=(BMP_WIDTH*BMP_PIXEL+3)/4*4"
set /a "BMP_FIRST=BMP_OFFSET+(BMP_HEIGHT-1)*BMP_ROW"
set /a "BMP_STEP=-BMP_ROW"
if %BMP_HEIGHT% GTR 0 goto bmp_rows_known
set /a "BMP_HEIGHT=-BMP_HEIGHT"
set /a "BMP_FIRST=BMP_OFFSET"
set /a "BMP_STEP=BMP_ROW"
:bmp_rows_known
rem A raw VRT reads missing rows as black: a file cut short is refused here.
for %%F in ("%BMP_WORK%\source.bmp") do set "BMP_SIZE=%%~zF"
set /a "BMP_END=BMP_OFFSET+BMP_HEIGHT*BMP_ROW"
if %BMP_SIZE% LSS %BMP_END% goto bmp_cut
set "BMP_PIXELS=%BMP_WORK%\pixels.vrt"
>"%BMP_PIXELS%" echo ^<VRTDataset rasterXSize="%BMP_WIDTH%" rasterYSize="%BMP_HEIGHT%"^>
if errorlevel 1 goto conversion_failed
call :bmp_colour 1 Red 2
call :bmp_colour 2 Green 1
call :bmp_colour 3 Blue 0
>>"%BMP_PIXELS%" echo ^</VRTDataset^>
set "INPUT=%BMP_PIXELS%"
set "BANDS=-b 1 -b 2 -b 3"
set "SCALE="
set "ORIENTATION="
goto turn

:bmp_field
>>"%BMP_HEADER%" echo   ^<VRTRasterBand band="%1" dataType="%2" subClass="VRTRawRasterBand"^>^<SourceFilename relativeToVRT="1"^>source.bmp^</SourceFilename^>^<ImageOffset^>%3^</ImageOffset^>^<PixelOffset^>4^</PixelOffset^>^<LineOffset^>4^</LineOffset^>^<ByteOrder^>LSB^</ByteOrder^>^</VRTRasterBand^>
exit /b

:bmp_value
if "%~1"=="VRTRasterBand" if "%~4"=="band" set "BMP_BAND=%~5"
if "%~1"=="MDI" if "%~3"=="STATISTICS_MINIMUM" if defined BMP_BAND set "BMP_%BMP_BAND%=%~4"
exit /b

:bmp_colour
set /a "BMP_BYTE=BMP_FIRST+%3"
>>"%BMP_PIXELS%" echo   ^<VRTRasterBand band="%1" dataType="Byte" subClass="VRTRawRasterBand"^>^<ColorInterp^>%2^</ColorInterp^>^<SourceFilename relativeToVRT="1"^>source.bmp^</SourceFilename^>^<ImageOffset^>%BMP_BYTE%^</ImageOffset^>^<PixelOffset^>%BMP_PIXEL%^</PixelOffset^>^<LineOffset^>%BMP_STEP%^</LineOffset^>^</VRTRasterBand^>
exit /b

rem A RIK block whose compressed data is cut short is named only in GDAL's debug output, which is
rem kept in a file, searched, and shown when the conversion fails.
:write_rik
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% --config CPL_DEBUG RIK %WRITE_OPTIONS% "%INPUT%" "%PARTIAL%" 2>"%RIK_LOG%"
if errorlevel 1 goto rik_write_failed
set "RIK_BLOCK_LOST="
for /f "usebackq tokens=1-4 delims=: " %%A in ("%RIK_LOG%") do if "%%A"=="RIK" if "%%D"=="failed" set "RIK_BLOCK_LOST=1"
if defined RIK_BLOCK_LOST goto rik_cut
goto written

:rik_write_failed
type "%RIK_LOG%" 1>&2
goto conversion_failed

rem ---- A RIK cut short: GDAL shows the blocks that are there as the whole image. ---------------------
rem GDAL's debug output names the bounds in the header; a window over those bounds that falls
rem outside the image GDAL shows (-epo) means lost rows. The bounds reach GDAL in an option file,
rem never through cmd's own expansion: a name in the header may hold any text. A line of that name
rem that looks like a bound adds an argument too many, and the check fails.
:check_rik
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% --config CPL_DEBUG RIK -of VRT "%SOURCE%" "%RIK_CHECK%" 2>"%RIK_LOG%"
if errorlevel 1 goto unreadable
>"%RIK_ARGS%" echo -projwin
if errorlevel 1 goto conversion_failed
for %%K in (WEST NORTH EAST SOUTH) do for /f "usebackq tokens=1,2 delims=: " %%A in ("%RIK_LOG%") do if /i "%%A"=="%%K" >>"%RIK_ARGS%" echo %%B
"%GDAL_TRANSLATE%" %GDAL_OPTIONS% -epo --optfile "%RIK_ARGS%" -of VRT "%PROBE%" "%RIK_CHECK%" 2>nul
if errorlevel 1 goto rik_cut
goto rik_checked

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
if /i "%SOURCE_EXTENSION%"==".bmp" goto unreadable_bmp
echo image_to_tif: GDAL cannot read the source as an image: "%SOURCE%" 1>&2
goto finish

:unreadable_bmp
echo image_to_tif: GDAL cannot read this BMP: of BMPs with the newer V4 or V5 header, as screenshots and some editors save them, only those of 24 bits or of 32 bits with the usual colour masks convert, not 16-bit (5-6-5) or palette ones; or the file is damaged. Save it as PNG or as a 24-bit BMP and convert again: "%SOURCE%" 1>&2
goto finish

:no_gdalwarp
echo image_to_tif: the image must be turned as its orientation tag says, but gdalwarp.exe is not beside gdal_translate.exe: "%GDALWARP%" 1>&2
goto finish

:bmp_cut
echo image_to_tif: the BMP file is cut short (rows of its image are missing), target left unchanged: "%SOURCE%" 1>&2
goto finish

:probe_unread
echo image_to_tif: could not read GDAL's description of the source, target left unchanged: "%SOURCE%" 1>&2
goto finish

:rik_cut
echo image_to_tif: the RIK file is cut short (rows of its image are missing) or its header is damaged, target left unchanged: "%SOURCE%" 1>&2
goto finish

:conversion_failed
echo image_to_tif: conversion failed, target left unchanged: "%TARGET%" 1>&2
goto finish

:replace_failed
echo image_to_tif: could not replace the target (is it open in another program?): "%TARGET%" 1>&2
goto finish

:finish
if defined BMP_WORK for %%F in (source.bmp header.vrt fields.vrt pixels.vrt) do if exist "%BMP_WORK%\%%F" del /f /q "%BMP_WORK%\%%F"
if defined BMP_WORK if exist "%BMP_WORK%\*" rd "%BMP_WORK%"
for %%F in ("%PROBE%" "%CMYK%" "%PLACED%" "%TURNED%" "%RIK_CHECK%" "%RIK_LOG%" "%RIK_ARGS%" "%PARTIAL%" "%PARTIAL_WORLDFILE%") do if exist "%%~F" del /f /q "%%~F"
if "%RESULT%"=="0" exit /b 0
rem The program that starts this script sets IMAGE_TO_TIF_WATCHED=1: it reports failures itself, and
rem a wait after each failure would add up over a folder of failing images.
if "%IMAGE_TO_TIF_WATCHED%"=="1" exit /b %RESULT%
rem timeout returns at once when input is redirected; Wine has none, so it is skipped there.
if not "%ERROR_WAIT_SECONDS%"=="0" if exist "%SystemRoot%\System32\timeout.exe" "%SystemRoot%\System32\timeout.exe" /t %ERROR_WAIT_SECONDS%
exit /b %RESULT%
